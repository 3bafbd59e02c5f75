#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace shooter {

class FirstPersonController;
class WeaponManager;

// The player's screen: crosshair, hit points, ammunition, the held weapon, a reload
// note, a red flash when hit, the scope picture and a note on death.
class ShooterHud : public engine::Component {
public:
    engine::Ref<FirstPersonController> player;
    engine::Ref<WeaponManager> weapons;
    engine::ObjectRef crosshair;
    engine::ObjectRef scopeOverlay;
    engine::Ref<engine::ui::Image> healthFill;
    engine::Ref<engine::ui::Text> healthText;
    engine::Ref<engine::ui::Text> ammoText;
    engine::Ref<engine::ui::Text> weaponText;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::ui::Image> damageFlash;

    void update() override;
    void describe(engine::Describer& d) override;
};

ShooterHud& buildHud(engine::Scene& scene, FirstPersonController& player, WeaponManager& weapons);

}  // namespace shooter
