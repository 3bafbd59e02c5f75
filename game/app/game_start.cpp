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
    d.field("loadingText", loadingText).field("allowLoading", allowLoading).field("count", count);
}

}  // namespace ridgeline
