#pragma once
// Healing raises a character's health values and nothing else: cut parts stay cut and the
// dead stay dead. HealingEvents sends a request to every healing handler on a character
// object, and each handler applies it itself (two handlers on one object heal twice).
//
// Two limb numberings meet here: AddLimbHealthSelective numbers limbs by their health
// fields (healing_limb), which from 9 on differs from the damage numbering (limb_id).
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/gore/character_setup.h"
#include "game/gore/gore_events.h"

namespace ridgeline {

namespace healing_limb {
inline constexpr int head = 0, rightHand = 1, leftHand = 2, rightLeg = 3, leftLeg = 4, rightUpperArm = 5,
                     leftUpperArm = 6, rightForArm = 7, leftForArm = 8, extra1 = 9, extra2 = 10, extra3 = 11,
                     extra4 = 12;
}

// How both healing handlers apply a request to a character.
namespace healing {
void addHealth(CharacterSetup& setup, float amount);
void addLimbHealth(CharacterSetup& setup, float amount);
void addLimbHealthSelective(CharacterSetup& setup, float amount, int healingLimbID);
}  // namespace healing

class HealingEvents : public engine::Component {
public:
    void HealTotal(float amount, engine::Object* target);
    void HealAllLimbs(float amount, engine::Object* target);
    void HealSpecificLimb(float amount, int limbID, engine::Object* target);
};

class HealingStarterScript : public engine::Component, public IHealingEventHandler {
public:
    engine::Ref<CharacterSetup> setup;

    void start() override;
    void AddHealth(float amount) override;
    void AddLimbHealth(float amount) override;
    void AddLimbHealthSelective(float amount, int limbID) override;
    void describe(engine::Describer& d) override { d.field("setup", setup); }
};

// The health read-out: percentages of the overall health and five limbs, and four values
// worked out from them.
class CharacterHealingUIExample : public engine::Component,
                                  public IHealingEventHandler,
                                  public IGoreHitEventHandler {
public:
    engine::Ref<CharacterSetup> setup;
    engine::Ref<engine::ui::Text> totalHealth, headHealth, rightArmHealth, leftArmHealth, rightLegHealth,
        leftLegHealth, accuracyAMT, speedAMT, meleeDamageAMT, focusAMT;
    float accuracy = 0.0f, speed = 0.0f, meleeDamage = 0.0f, focus = 0.0f;

    void start() override;
    void AddHealth(float amount) override;
    void AddLimbHealth(float amount) override;
    void AddLimbHealthSelective(float amount, int limbID) override;
    void OnLimbHit(int limbID) override;
    void describe(engine::Describer& d) override;

    // "Total Health:85%": the label, the number as the game prints floats, a percent sign.
    static std::string percentText(const std::string& label, float value);

private:
    void refreshAll();
    void refresh(int damageLimbID);
};

// Four demonstration buttons driving HealingEvents with fixed amounts.
class MenuHealing : public engine::Component {
public:
    engine::Ref<HealingEvents> healing;
    engine::ObjectRef target;

    void start() override;
    void AddTotalHealth();
    void AddtoLimbHealth(int limbID);
    void AddtoAllLimbs();
    void MainMenu();
    void describe(engine::Describer& d) override { d.field("target", target); }
};

}  // namespace ridgeline
