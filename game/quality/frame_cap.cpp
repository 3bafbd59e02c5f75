/*
 * Vertical sync goes off first so that the target rate sets the pace.
 */
#include "game/quality/frame_cap.h"

#include "engine/base/clock.h"

namespace ridgeline {

void FrameCap::start() {
    clock().setVSyncCount(0);
    clock().setTargetFrameRate(frameRate);
}

}  // namespace ridgeline
