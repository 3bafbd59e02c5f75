#pragma once

namespace engine {
class Scene;
}

namespace ridgeline {

class GameplayControl;
class BattleHud;

// The battle's UI: the HUD over the fight (see battle_hud_screen.h) and the pause, victory,
// defeat and loading panels, wired to the controller's fields and handlers.
struct BattleScreens {
    BattleHud* hud = nullptr;
};

BattleScreens buildGameplayControlScreen(engine::Scene& scene, GameplayControl& control, int level);

}  // namespace ridgeline
