/*
 * Turns the health values of a CharacterSetup into percentage texts and works out accuracy, speed,
 * melee damage and focus from them. start() finds the setup on the same object and fills in the
 * whole read-out; afterwards the healing and hit handlers redraw the limb line concerned together
 * with the total and the derived values. The healing handlers change the setup first and redraw
 * second, so the texts show the health after healing. Without a setup nothing is drawn.
 */
#include "game/gore/character_healing_ui_example.h"

#include <cstdio>

#include "engine/core/object.h"
#include "kits/gore/healing.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

std::string CharacterHealingUIExample::percentText(const std::string& label, float value) {
    // Seven significant digits, the way the game has always printed a float: 85 reads "85",
    // 62.5 "62.5", a third "33.33333", and 30 stays "30" where float division gives 30.000002.
    char buffer[32];
    // %g drops trailing zeros, and seven digits with sign and exponent stay far below 32
    // characters, so nothing is cut off.
    std::snprintf(buffer, sizeof(buffer), "%.7g", static_cast<double>(value));
    return label + buffer + "%";
}

namespace {
// Not clamped: 42.5 of 50 gives 85, and 60 of 50 would give 120.
float percent(float current, float maximum) {
    // A maximum of 0 would print "inf" or "nan": nothing to have a share of reads as 0.
    return maximum > 0.0f ? current / maximum * 100.0f : 0.0f;
}
float ratio(float current, float maximum) {
    return maximum > 0.0f ? current / maximum : 0.0f;
}
// A text that is not wired is skipped, so a panel may leave lines out.
void show(const Ref<ui::Text>& text, const std::string& label, float value) {
    if (auto* t = text.get()) t->text = CharacterHealingUIExample::percentText(label, value);
}
}  // namespace

// The lookup replaces any setup assigned earlier, so the CharacterSetup must already be on this
// object.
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
    // The limbs are done; this call adds the total and the four derived values.
    refresh(-1);
}

// The id picks at most one limb line to redraw. The total and the derived values follow for any
// id, because a change to one limb can move them too.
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
    // Each arm counts for half: the right at 50 of 100 and the left unhurt give 100 * (0.25 + 0.5)
    // = 75.
    accuracy = 100.0f * (0.5f * ratio(s->rightUpperArmHealth, s->maxRightUpperArmHealth) +
                         0.5f * ratio(s->leftUpperArmHealth, s->maxLeftUpperArmHealth));
    speed = 100.0f * (0.5f * ratio(s->rightLegHealth, s->maxRightLegHealth) +
                      0.5f * ratio(s->leftLegHealth, s->maxLeftLegHealth));
    meleeDamage = accuracy;
    focus = 100.0f * ratio(s->headHealth, s->maxHeadHealth);
    show(accuracyAMT, "Accuracy:", accuracy);
    show(speedAMT, "Speed:", speed);
    show(meleeDamageAMT, "Melee Damage:", meleeDamage);
    show(focusAMT, "Focus:", focus);
}

void CharacterHealingUIExample::AddHealth(float amount) {
    if (auto* s = setup.get()) gore::addHealth(*s, amount);
    // limb_id::body has no case in refresh(), so the limb lines are left as they are.
    refresh(limb_id::body);
}
void CharacterHealingUIExample::AddLimbHealth(float amount) {
    if (auto* s = setup.get()) gore::addLimbHealth(*s, amount);
    // Several limbs may have changed at once, so all lines are redrawn.
    refreshAll();
}
void CharacterHealingUIExample::AddLimbHealthSelective(float amount, int limbID) {
    if (auto* s = setup.get()) gore::addLimbHealthSelective(*s, amount, limbID);
    refresh(limbID);  // the healing number read as a damage number, as the read-out always has
}
// Only reads the setup; the damage itself is not applied here.
void CharacterHealingUIExample::OnLimbHit(int limbID) {
    refresh(limbID);
}

void CharacterHealingUIExample::describe(Describer& d) {
    d.field(ENGINE_NAMED(setup))
        .field(ENGINE_NAMED(accuracy))
        .field(ENGINE_NAMED(speed))
        .field(ENGINE_NAMED(meleeDamage))
        .field(ENGINE_NAMED(focus))
        .field(ENGINE_NAMED(totalHealth))
        .field(ENGINE_NAMED(headHealth))
        .field(ENGINE_NAMED(rightArmHealth))
        .field(ENGINE_NAMED(leftArmHealth))
        .field(ENGINE_NAMED(rightLegHealth))
        .field(ENGINE_NAMED(leftLegHealth))
        .field(ENGINE_NAMED(accuracyAMT))
        .field(ENGINE_NAMED(speedAMT))
        .field(ENGINE_NAMED(meleeDamageAMT))
        .field(ENGINE_NAMED(focusAMT));
}

}  // namespace ridgeline
