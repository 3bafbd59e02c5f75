#pragma once
// Getting around the gore demonstration scenes: the hub "MainMenu" lists them and leads
// back to the game; every demo has a way back to the hub.
#include "engine/base/handle.h"
#include "engine/base/math.h"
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

class DemoNavigation : public engine::Component {
public:
    void OnDemos();    // back to the hub
    void OnRestart();  // this demo again from the start
};

// Keeps the camera at an offset behind and above a target, looking at it.
class FollowCamera : public engine::Component {
public:
    engine::ObjectRef target;
    engine::Vec3 offset{0.0f, 6.5f, 7.0f};
    float lookHeight = 0.8f;
    float smoothing = 4.0f;  // how fast it catches up, per second

    void start() override;
    void lateUpdate() override;

private:
    void place(float t);
};

}  // namespace ridgeline
