#include "game/presentation/share_network.h"

#include "engine/core/object.h"
#include "engine/platform/platform.h"

namespace ridgeline {

void ShareNetwork::shareText() {
    if (platform().shareText(link) != engine::Platform::ShareResult::CopiedToClipboard) return;
    if (!copiedNote) return;
    engine::setActive(copiedNote, true);
    // A second share restarts the note's time rather than hiding it early.
    stopRoutine(noteRoutine_);
    noteRoutine_ = startRoutine(hideNoteLater());
}

engine::Routine ShareNetwork::hideNoteLater() {
    // Real time: the share button also sits on panels shown while the game is paused.
    co_await engine::WaitRealSeconds{noteSeconds};
    engine::setActive(copiedNote, false);
}

}  // namespace ridgeline
