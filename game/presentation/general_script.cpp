/*
 * On start, the saved level count picks the setup: 1 switches on that level's opening object,
 * objective text and environment, while other values change nothing. The start click then
 * activates the player, sets time to normal speed and swaps the canvases.
 */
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
    // Replaces whatever value levelNumber held before, so the setting decides, not the described
    // field.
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
    // Second call after start(); it reuses the levelNumber read there and does not reread the
    // setting.
    StartGame();
}

void GeneralScript::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(levelNumber)).field(ENGINE_NAMED(envs)).field(ENGINE_NAMED(playerMain));
    d.field(ENGINE_NAMED(gamePlayStart)).field(ENGINE_NAMED(gameplayCanvas));
    d.field(ENGINE_NAMED(canvasStart)).field(ENGINE_NAMED(canvasCam)).field(ENGINE_NAMED(objective));
}

}  // namespace ridgeline
