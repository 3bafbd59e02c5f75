/*
 * Raises a character's overall and per-limb health up to their maximums and keeps an on-screen
 * read-out of the result. A request starts at a menu button, goes through HealingEvents to the
 * healing handlers on the target object, and each handler applies the shared functions of the
 * healing namespace to the CharacterSetup it looked up in start. The read-out is such a handler
 * too: after healing it rewrites its labels and its derived values from the character's current
 * health. A handler without a CharacterSetup leaves health and labels alone.
 */
#include "game/gore/healing.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/events.h"
#include "engine/core/object.h"
#include "engine/input/cross_input.h"

using namespace engine;

namespace ridgeline {

namespace healing {

namespace {
// The cap is applied after adding, so 80 of 100 raised by 50 ends at 100, not 130. There is no
// lower limit, so a negative amount simply subtracts.
void raise(float& value, float maximum, float amount) {
    value += amount;
    if (value > maximum) value = maximum;
}
}  // namespace

void addHealth(CharacterSetup& s, float amount) {
    raise(s.health, s.maxHealth, amount);
}

// Each limb receives the full amount, not a share of it, and stops at its own maximum: with 100, a
// head at 30 of 50 ends at 50 while a leg at 20 of 200 ends at 120. Overall health is not touched.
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
    // Member pointers name a field without naming a character, so one static table serves every
    // CharacterSetup. Keeping both in one row ties each limb to its own maximum.
    struct Slot {
        float C::*value;
        float C::*maximum;
    };
    // The row order is the numbering: a row's index must equal the healing_limb constant for that
    // limb, so 3 is the right leg and 5 the right upper arm. Sorting the rows or inserting one in
    // the middle would heal the wrong limb.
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
    // Valid ids are 0 to 12; others, such as -1 or 13, change nothing. Negatives have to be
    // rejected before the cast below, which would turn -1 into a huge index.
    if (id < 0 || id >= static_cast<int>(std::size(slots))) return;
    const Slot& slot = slots[static_cast<std::size_t>(id)];
    raise(s.*slot.value, s.*slot.maximum, amount);
}

}  // namespace healing

// A null target sends nothing. The amount travels uncapped, because the maximum is known only to
// the handler's character.
void HealingEvents::HealTotal(float amount, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(*target, [amount](IHealingEventHandler& h) { h.AddHealth(amount); });
}

void HealingEvents::HealAllLimbs(float amount, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(*target,
                                        [amount](IHealingEventHandler& h) { h.AddLimbHealth(amount); });
}

// The limb number is passed on unchecked; an id outside the table is dropped later, in
// addLimbHealthSelective.
void HealingEvents::HealSpecificLimb(float amount, int limbID, Object* target) {
    if (target)
        sendEvent<IHealingEventHandler>(
            *target, [amount, limbID](IHealingEventHandler& h) { h.AddLimbHealthSelective(amount, limbID); });
}

// The lookup is on the script's own object, so the script has to sit beside the CharacterSetup it
// heals.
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

std::string CharacterHealingUIExample::percentText(const std::string& label, float value) {
    // Seven significant digits, the way the game has always printed a float: 85 reads "85",
    // 62.5 "62.5", a third "33.33333", and 30 stays "30" where float division gives 30.000002.
    char buffer[32];
    // The format yields well under 32 characters for any float, and snprintf would cut a longer
    // text rather than overrun the buffer.
    std::snprintf(buffer, sizeof(buffer), "%.7g", static_cast<double>(value));
    return label + buffer + "%";
}

namespace {
float percent(float current, float maximum) {
    // A maximum of 0 would print "inf" or "nan": nothing to have a share of reads as 0.
    return maximum > 0.0f ? current / maximum * 100.0f : 0.0f;
}
// The same share as percent but unscaled, 45 of 60 giving 0.75, so that refresh can weight two
// limbs before scaling their sum.
float ratio(float current, float maximum) {
    return maximum > 0.0f ? current / maximum : 0.0f;
}
// A label that is not set is skipped, so a read-out may show only some of the values.
void show(const Ref<ui::Text>& text, const std::string& label, float value) {
    if (auto* t = text.get()) t->text = CharacterHealingUIExample::percentText(label, value);
}
}  // namespace

void CharacterHealingUIExample::start() {
    setup = object().getComponent<CharacterSetup>();
    refreshAll();
}

void CharacterHealingUIExample::refreshAll() {
    CharacterSetup* s = setup.get();
    if (!s) return;
    show(headHealth, "Head Health:", percent(s->headHealth, s->maxHeadHealth));
    show(rightLegHealth, "Right Leg Health:", percent(s->rightLegHealth, s->maxRightLegHealth));
    show(leftLegHealth, "Left Leg Health:", percent(s->leftLegHealth, s->maxLeftLegHealth));
    show(rightArmHealth, "Right Arm Health:", percent(s->rightUpperArmHealth, s->maxRightUpperArmHealth));
    show(leftArmHealth, "Left Arm Health:", percent(s->leftUpperArmHealth, s->maxLeftUpperArmHealth));
    // The limb rows are done; this call is for the part of refresh after the switch, which runs
    // for whatever id it is given.
    refresh(-1);
}

// Rewrites at most one limb row, chosen by damage number, then the total and the derived values,
// which may depend on the limb that changed.
void CharacterHealingUIExample::refresh(int id) {
    CharacterSetup* s = setup.get();
    if (!s) return;
    switch (id) {
        case limb_id::head:
            show(headHealth, "Head Health:", percent(s->headHealth, s->maxHeadHealth));
            break;
        case limb_id::rightLeg:
            show(rightLegHealth, "Right Leg Health:", percent(s->rightLegHealth, s->maxRightLegHealth));
            break;
        case limb_id::leftLeg:
            show(leftLegHealth, "Left Leg Health:", percent(s->leftLegHealth, s->maxLeftLegHealth));
            break;
        case limb_id::rightUpper:
            show(rightArmHealth,
                 "Right Arm Health:", percent(s->rightUpperArmHealth, s->maxRightUpperArmHealth));
            break;
        case limb_id::leftUpper:
            show(leftArmHealth, "Left Arm Health:", percent(s->leftUpperArmHealth, s->maxLeftUpperArmHealth));
            break;
        default:
            break;  // 9, 10 and 20 are the total, shown below in every case
    }
    show(totalHealth, "Total Health:", percent(s->health, s->maxHealth));
    // Each upper arm counts for half: right at 50 of 100 and left at full gives 100 * (0.25 + 0.5)
    // = 75. Speed weights the legs in the same way.
    accuracy = 100.0f * (0.5f * ratio(s->rightUpperArmHealth, s->maxRightUpperArmHealth) +
                         0.5f * ratio(s->leftUpperArmHealth, s->maxLeftUpperArmHealth));
    speed = 100.0f * (0.5f * ratio(s->rightLegHealth, s->maxRightLegHealth) +
                      0.5f * ratio(s->leftLegHealth, s->maxLeftLegHealth));
    // Has to follow the accuracy calculation, or it would copy the value of the previous refresh.
    meleeDamage = accuracy;
    focus = 100.0f * ratio(s->headHealth, s->maxHeadHealth);
    show(accuracyAMT, "Accuracy:", accuracy);
    show(speedAMT, "Speed:", speed);
    show(meleeDamageAMT, "Melee Damage:", meleeDamage);
    show(focusAMT, "Focus:", focus);
}

void CharacterHealingUIExample::AddHealth(float amount) {
    if (auto* s = setup.get()) healing::addHealth(*s, amount);
    refresh(limb_id::body);
}
// Any limb may have changed, so every row is rewritten, not just one.
void CharacterHealingUIExample::AddLimbHealth(float amount) {
    if (auto* s = setup.get()) healing::addLimbHealth(*s, amount);
    refreshAll();
}
void CharacterHealingUIExample::AddLimbHealthSelective(float amount, int limbID) {
    if (auto* s = setup.get()) healing::addLimbHealthSelective(*s, amount, limbID);
    refresh(limbID);  // the healing number read as a damage number, as the read-out always has
}
// Changes no health; it only reads the character again after a hit.
void CharacterHealingUIExample::OnLimbHit(int limbID) {
    refresh(limbID);
}

void CharacterHealingUIExample::describe(Describer& d) {
    d.field("setup", setup)
        .field("accuracy", accuracy)
        .field("speed", speed)
        .field("meleeDamage", meleeDamage)
        .field("focus", focus)
        .field("totalHealth", totalHealth)
        .field("headHealth", headHealth)
        .field("rightArmHealth", rightArmHealth)
        .field("leftArmHealth", leftArmHealth)
        .field("rightLegHealth", rightLegHealth)
        .field("leftLegHealth", leftLegHealth)
        .field("accuracyAMT", accuracyAMT)
        .field("speedAMT", speedAMT)
        .field("meleeDamageAMT", meleeDamageAMT)
        .field("focusAMT", focusAMT);
}

// Shows and frees the cursor so the buttons can be clicked. HealingEvents is expected on the
// menu's own object, while target is the character to heal and is not set here.
void MenuHealing::start() {
    engine::CrossInput in(input());
    in.setCursorVisible(true);
    in.setCursorLocked(false);
    healing = object().getComponent<HealingEvents>();
}

void MenuHealing::AddTotalHealth() {
    if (auto* h = healing.get()) h->HealTotal(300.0f, target.get());
}
// limbID follows healing_limb, so a button passing 3 takes a right leg from 20 of 100 to 70.
void MenuHealing::AddtoLimbHealth(int limbID) {
    if (auto* h = healing.get()) h->HealSpecificLimb(50.0f, limbID, target.get());
}
void MenuHealing::AddtoAllLimbs() {
    if (auto* h = healing.get()) h->HealAllLimbs(100.0f, target.get());
}
void MenuHealing::MainMenu() {
    scenes().load(std::string("MainMenu"));
}

}  // namespace ridgeline
