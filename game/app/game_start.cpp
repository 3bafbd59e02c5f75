/*
 * Waits in a routine, so start() returns at once and the splash keeps running until scene 1 is
 * loaded.
 */
#include "game/app/game_start.h"

#include "engine/core/engine.h"

namespace ridgeline {

void GameStart::start() {
    allowLoading = true;
    startRoutine(waitAndLoad());
}

engine::Routine GameStart::waitAndLoad() {
    co_await engine::WaitSeconds{2.0f};
    scenes().load(1);
}

void GameStart::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(loadingText)).field(ENGINE_NAMED(allowLoading)).field(ENGINE_NAMED(count));
}

}  // namespace ridgeline
