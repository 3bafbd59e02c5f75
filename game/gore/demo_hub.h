#pragma once
// Getting around the gore demonstration scenes: the hub "MainMenu" lists them and leads
// back to the game; every demo has a way back to the hub.
#include "engine/core/component.h"

namespace ridgeline {

namespace demo_scenes {
inline constexpr const char* hub = "MainMenu";
inline constexpr const char* mineLevel = "MineLevel";
inline constexpr const char* shootingRange = "ShootingRange";
inline constexpr const char* healing = "Healing";
inline constexpr const char* dissolve = "Dissolve";
}  // namespace demo_scenes

class DemoHub : public engine::Component {
public:
    void OnMineLevel();
    void OnShootingRange();
    void OnHealing();
    void OnDissolve();
    void OnBackToGame();  // the game's own menu
};

}  // namespace ridgeline
