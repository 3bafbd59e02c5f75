/*
 * Passes healing requests on to the CharacterSetup found beside it in start(). While that
 * reference is empty, requests are dropped silently.
 */
#include "kits/gore/healing_starter_script.h"

#include "engine/core/object.h"
#include "kits/gore/healing.h"

using namespace engine;

namespace gore {

void HealingStarterScript::start() {
    // Replaces whatever was assigned to setup before the start.
    setup = object().getComponent<CharacterSetup>();
}
void HealingStarterScript::AddHealth(float amount) {
    if (auto* s = setup.get()) gore::addHealth(*s, amount);
}
void HealingStarterScript::AddLimbHealth(float amount) {
    if (auto* s = setup.get()) gore::addLimbHealth(*s, amount);
}
void HealingStarterScript::AddLimbHealthSelective(float amount, int limbID) {
    if (auto* s = setup.get()) gore::addLimbHealthSelective(*s, amount, limbID);
}

}  // namespace gore
