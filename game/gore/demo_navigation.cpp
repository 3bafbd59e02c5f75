/*
 * Loads a scene on a button press: the hub by name, the running demo again by its own build index.
 */
#include "game/gore/demo_navigation.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/gore/demo_hub.h"

using namespace engine;

namespace ridgeline {

void DemoNavigation::OnDemos() {
    scenes().load(std::string(demo_scenes::hub));
}
void DemoNavigation::OnRestart() {
    scenes().load(scene().buildIndex());
}

}  // namespace ridgeline
