#pragma once
// The demonstration level of the gore model: a character steered with the on-screen stick
// through a mine field to a goal, characters shot limb by limb with a tap, more of them
// spawned with a key. Every outcome ends in a reload of the scene, through this manager.
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace engine {
class Scene;
}

namespace ridgeline {

class MineLevelManager : public engine::Component {
public:
    engine::ObjectRef deadObj;
    engine::ObjectRef winObj;

    void Lose();
    void Win();
    engine::Routine RestartLevel();
    void MainMenu();
    // The scene's manager: the one on the object tagged "LevelManager".
    static MineLevelManager* of(engine::Scene& scene);
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(deadObj)).field(ENGINE_NAMED(winObj));
    }
};

}  // namespace ridgeline
