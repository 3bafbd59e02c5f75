#include "game/presentation/general_script.h"

#include "engine/base/clock.h"
#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

namespace {
// Only the first entry of each list is used; an empty list is simply left alone.
void activateFirst(const std::vector<engine::ObjectRef>& list) {
    if (!list.empty()) engine::setActive(list.front(), true);
}
}  // namespace

void GeneralScript::start() {
    levelNumber = settings().getInt(keys::LevelCount);
    if (levelNumber == 1) {
        activateFirst(gamePlayStart);
        if (auto* text = objective.get()) text->text = "Kill 1 Deer";
    }
    StartGame();
}

void GeneralScript::StartGame() {
    if (levelNumber == 1) activateFirst(envs);
}

void GeneralScript::OnStartClick() {
    activateFirst(playerMain);
    clock().setTimeScale(1.0f);
    engine::setActive(gameplayCanvas, true);
    engine::setActive(canvasStart, false);
    engine::setActive(canvasCam, false);
    StartGame();
}

void GeneralScript::describe(engine::Describer& d) {
    d.field("levelNumber", levelNumber).field("envs", envs).field("playerMain", playerMain);
    d.field("gamePlayStart", gamePlayStart).field("gameplayCanvas", gameplayCanvas);
    d.field("canvasStart", canvasStart).field("canvasCam", canvasCam).field("objective", objective);
}

}  // namespace ridgeline
