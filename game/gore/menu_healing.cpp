/*
 * Turns menu button presses into healing requests of fixed size for one target. start must run
 * first, since it finds the HealingEvents that the healing buttons call; without one they do
 * nothing.
 */
#include "game/gore/menu_healing.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/cross_input.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void MenuHealing::start() {
    engine::CrossInput in(input());
    in.setCursorVisible(true);
    in.setCursorLocked(false);
    healing = object().getComponent<HealingEvents>();
}

void MenuHealing::AddTotalHealth() {
    if (auto* h = healing.get()) h->HealTotal(300.0f, target.get());
}
void MenuHealing::AddtoLimbHealth(int limbID) {
    if (auto* h = healing.get()) h->HealSpecificLimb(50.0f, limbID, target.get());
}
void MenuHealing::AddtoAllLimbs() {
    if (auto* h = healing.get()) h->HealAllLimbs(100.0f, target.get());
}
// Works without HealingEvents, as it only asks for a scene by name.
void MenuHealing::MainMenu() {
    scenes().load(std::string("MainMenu"));
}

}  // namespace ridgeline
