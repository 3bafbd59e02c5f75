#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace ridgeline {

class BattleHud;
class GameplayControl;

// The HUD over the fight, under `root`: touch controls, the kill counter and mission clock,
// the mini-map (hidden until the enemies are out) and the pause button.
void buildBattleHudScreen(engine::Scene& scene, engine::Object& root, GameplayControl& control,
                          BattleHud& hud, int level);

}  // namespace ridgeline
