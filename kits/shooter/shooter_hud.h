#pragma once
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace shooter {

class FirstPersonController;
class WeaponManager;

// The player's screen: crosshair, hit points, ammunition, the held weapon, a reload
// note, a red flash when hit, the scope picture and a note on death. The crosshair greys
// out over a target the gun in hand cannot reach, and a hit marker ticks round it for
// every shot that strikes a living target (red for a head, larger for a kill).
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
    std::vector<engine::Ref<engine::ui::Image>> crosshairBars;
    engine::ObjectRef hitMarker;
    std::vector<engine::Ref<engine::ui::Image>> hitMarkerTicks;
    float hitMarkerTime = 0.2f;
    float targetCheckDistance = 600.0f;

    bool targetOutOfReach() const { return outOfReach_; }
    bool hitMarkerShown() const;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void showHit(bool headshot, bool kill);
    bool outOfReach_ = false;
    double hitUntil_ = -1.0;
};

ShooterHud& buildHud(engine::Scene& scene, FirstPersonController& player, WeaponManager& weapons);

}  // namespace shooter
