/*
 * Each request ends in raise(), which adds to one value and caps it at that value's own maximum. A
 * request covers the body's total, all limb values, or a single limb picked by number from a table
 * of member pointers.
 */
#include "kits/gore/healing.h"

#include "engine/core/object.h"

using namespace engine;

namespace gore {

namespace {
// Adds first and caps after: 90 plus 25 with a maximum of 100 gives 100. A value already above its
// maximum is brought down to it, even by an amount of 0.
void raise(float& value, float maximum, float amount) {
    value += amount;
    if (value > maximum) value = maximum;
}
}  // namespace

void addHealth(CharacterSetup& s, float amount) {
    raise(s.health, s.maxHealth, amount);
}

// Each limb gets the full amount, not a share of it, and the body's total health is left alone.
void addLimbHealth(CharacterSetup& s, float amount) {
    raise(s.headHealth, s.maxHeadHealth, amount);
    raise(s.rightHandHealth, s.maxRightHandHealth, amount);
    raise(s.leftHandHealth, s.maxLeftHandHealth, amount);
    raise(s.rightForArmHealth, s.maxRightForArmHealth, amount);
    raise(s.leftForArmHealth, s.maxLeftForArmHealth, amount);
    raise(s.rightUpperArmHealth, s.maxRightUpperArmHealth, amount);
    raise(s.leftUpperArmHealth, s.maxLeftUpperArmHealth, amount);
    raise(s.rightLegHealth, s.maxRightLegHealth, amount);
    raise(s.leftLegHealth, s.maxLeftLegHealth, amount);
    raise(s.extra1Health, s.maxExtra1Health, amount);
    raise(s.extra2Health, s.maxExtra2Health, amount);
    raise(s.extra3Health, s.maxExtra3Health, amount);
    raise(s.extra4Health, s.maxExtra4Health, amount);
}

void addLimbHealthSelective(CharacterSetup& s, float amount, int id) {
    using C = CharacterSetup;
    struct Slot {
        float C::*value;
        float C::*maximum;
    };
    // The position in this table is the healing limb number, so the order must match healing_limb:
    // 7 is the right forearm, 9 the first extra.
    static const Slot slots[] = {
        {&C::headHealth, &C::maxHeadHealth},
        {&C::rightHandHealth, &C::maxRightHandHealth},
        {&C::leftHandHealth, &C::maxLeftHandHealth},
        {&C::rightLegHealth, &C::maxRightLegHealth},
        {&C::leftLegHealth, &C::maxLeftLegHealth},
        {&C::rightUpperArmHealth, &C::maxRightUpperArmHealth},
        {&C::leftUpperArmHealth, &C::maxLeftUpperArmHealth},
        {&C::rightForArmHealth, &C::maxRightForArmHealth},
        {&C::leftForArmHealth, &C::maxLeftForArmHealth},
        {&C::extra1Health, &C::maxExtra1Health},
        {&C::extra2Health, &C::maxExtra2Health},
        {&C::extra3Health, &C::maxExtra3Health},
        {&C::extra4Health, &C::maxExtra4Health},
    };
    // Numbers outside 0 to 12 are ignored. The test must come before the cast, which would turn -1
    // into a huge index.
    if (id < 0 || id >= static_cast<int>(std::size(slots))) return;
    const Slot& slot = slots[static_cast<std::size_t>(id)];
    raise(s.*slot.value, s.*slot.maximum, amount);
}

}  // namespace gore
