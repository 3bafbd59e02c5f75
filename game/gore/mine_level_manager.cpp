/*
 * Ends a round of the mine level: shows the object for the outcome, waits, then reloads the
 * current scene.
 */
#include "game/gore/mine_level_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

using namespace engine;

namespace ridgeline {

// Returns null if the tag or the component is absent, so callers must check.
MineLevelManager* MineLevelManager::of(Scene& scene) {
    Object* o = scene.findObjectWithTag("LevelManager");
    return o ? o->getComponent<MineLevelManager>() : nullptr;
}

void MineLevelManager::Lose() {
    engine::setActive(deadObj, true);
    startRoutine(RestartLevel());
}

void MineLevelManager::Win() {
    engine::setActive(winObj, true);
    startRoutine(RestartLevel());
}

Routine MineLevelManager::RestartLevel() {
    // Gives the player three seconds to see the outcome object.
    co_await WaitSeconds{3.0f};
    scenes().load(scene().buildIndex());
}

void MineLevelManager::MainMenu() {
    scenes().load(std::string("MainMenu"));
}

}  // namespace ridgeline
