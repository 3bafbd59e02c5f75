#pragma once
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_events.h"

namespace ridgeline {

// The health read-out: percentages of the overall health and five limbs, and four values
// worked out from them.
class CharacterHealingUIExample : public engine::Component,
                                  public gore::IHealingEventHandler,
                                  public gore::IGoreHitEventHandler {
public:
    engine::Ref<gore::CharacterSetup> setup;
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

}  // namespace ridgeline
