#pragma once

namespace engine {
class Scene;
}

namespace ridgeline {

class GameplayControl;
class BattleHud;

// The battle's UI: the HUD over the fight (crosshair, health, ammunition, weapon, kill
// counter, mission clock, mini-map, touch controls, pause) and the pause, victory, defeat
// and loading panels, wired to the controller's fields and handlers.
struct BattleScreens {
    BattleHud* hud = nullptr;
};

BattleScreens buildBattleScreens(engine::Scene& scene, GameplayControl& control, int level);

}  // namespace ridgeline
