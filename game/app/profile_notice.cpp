#include "game/app/profile_notice.h"

#include "engine/core/engine.h"
#include "engine/settings/settings.h"
#include "game/data/run_state.h"

namespace ridgeline {

void ProfileNotice::start() {
    const auto& aside = settings().movedAside();
    bool& shown = runState(engine()).profileNoticeShown;
    if (!aside || shown) return;
    shown = true;
    if (auto* t = message.get())
        t->text =
            "Your saved profile could not be read, so a new one was started. The old file was kept as " +
            aside->filename().string() + ".";
    engine::setActive(panel, true);
}

void ProfileNotice::OnCloseNotice() {
    engine::setActive(panel, false);
}

}  // namespace ridgeline
