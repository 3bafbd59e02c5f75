/*
 * Waits in a routine, then activates the button, which must start inactive since nothing here
 * hides it.
 */
#include "game/presentation/later_delay.h"

#include "engine/core/object.h"

namespace ridgeline {

void LaterDelay::start() {
    startRoutine(showLater());
}

engine::Routine LaterDelay::showLater() {
    co_await engine::WaitRealSeconds{3.0f};
    if (engine::Object* button = laterButton.get()) button->setActive(true);
}

}  // namespace ridgeline
