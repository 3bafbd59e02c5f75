#include "kits/gore/healing_starter_script.h"

#include "engine/core/object.h"
#include "kits/gore/healing.h"

using namespace engine;

namespace gore {

void HealingStarterScript::start() {
    setup = object().getComponent<CharacterSetup>();
}
void HealingStarterScript::AddHealth(float amount) {
    if (auto* s = setup.get()) healing::addHealth(*s, amount);
}
void HealingStarterScript::AddLimbHealth(float amount) {
    if (auto* s = setup.get()) healing::addLimbHealth(*s, amount);
}
void HealingStarterScript::AddLimbHealthSelective(float amount, int limbID) {
    if (auto* s = setup.get()) healing::addLimbHealthSelective(*s, amount, limbID);
}

}  // namespace gore
