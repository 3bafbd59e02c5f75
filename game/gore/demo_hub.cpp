/*
 * Button handlers that load the four demos by name and the game's menu by build index, so the menu
 * has to stay at index 1 of the build list.
 */
#include "game/gore/demo_hub.h"

#include <string>

#include "engine/core/engine.h"

using namespace engine;

namespace ridgeline {

void DemoHub::OnMineLevel() {
    scenes().load(std::string(demo_scenes::mineLevel));
}
void DemoHub::OnShootingRange() {
    scenes().load(std::string(demo_scenes::shootingRange));
}
void DemoHub::OnHealing() {
    scenes().load(std::string(demo_scenes::healing));
}
void DemoHub::OnDissolve() {
    scenes().load(std::string(demo_scenes::dissolve));
}
void DemoHub::OnBackToGame() {
    scenes().load(1);
}

}  // namespace ridgeline
