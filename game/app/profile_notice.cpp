/*
 * Polls the settings store for a profile that was moved aside and for refused saving, and shows
 * each message once in one shared dialog. The flags that mark them as shown are kept in the
 * engine's RunState, so a new component does not repeat them. Closing the dialog only hides it,
 * which lets a later update show the other message.
 */
#include "game/app/profile_notice.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/run_state.h"

namespace ridgeline {

void ProfileNotice::start() {
    tell();
}

void ProfileNotice::update() {
    // Saving can stop while the menu runs (another program takes the lock, the disk fills).
    tell();
}

void ProfileNotice::tell() {
    if (panel && panel->activeSelf()) return;  // one message at a time
    RunState& run = runState(engine());
    const auto& aside = settings().movedAside();
    if (aside && !run.profileNoticeShown) {
        run.profileNoticeShown = true;
        show("Your saved profile could not be read, so a new one was started. The old file was kept as " +
             aside->filename().string() + ".");
        // Leaves a refused save for a later pass; going on would overwrite this text before it was
        // read.
        return;
    }
    if (settings().savingRefused() && !run.profileSaveNoticeShown) {
        run.profileSaveNoticeShown = true;
        show(
            "Your profile cannot be saved right now. Your progress is kept while the game runs and saved as "
            "soon as the profile can be written again.");
    }
}

void ProfileNotice::show(const std::string& text) {
    if (auto* t = message.get()) t->text = text;
    engine::setActive(panel, true);
}

void ProfileNotice::OnCloseNotice() {
    engine::setActive(panel, false);
}

}  // namespace ridgeline
