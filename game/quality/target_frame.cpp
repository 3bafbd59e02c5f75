/*
 * Sets the pace by target rate alone, with vertical sync off.
 */
#include "game/quality/target_frame.h"

#include "engine/base/clock.h"

namespace ridgeline {

void TargetFrame::start() {
    clock().setVSyncCount(0);
    clock().setTargetFrameRate(rate);
}

}  // namespace ridgeline
