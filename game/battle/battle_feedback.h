#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace shooter {
class FirstPersonController;
class WeaponManager;
class LookControl;
}  // namespace shooter

namespace ridgeline {

// What the battle tells the player about the fight beyond the kit's HUD: a short banner
// and chime for every kill of his, a red marker round the crosshair pointing to where the
// last hit came from, a small red mark over each soldier who is shooting at him, and, in
// automatic fire, the look slowing down while the crosshair crosses a soldier, so that a
// thumb can stay on him.
class BattleFeedback : public engine::Component {
public:
    engine::Ref<shooter::FirstPersonController> player;
    engine::Ref<shooter::WeaponManager> weapons;
    engine::Ref<shooter::LookControl> look;
    engine::Ref<engine::ui::Text> killBanner;
    engine::ObjectRef damageIndicator;  // turned round the screen centre
    engine::Ref<engine::ui::Image> damageArc;
    float bannerTime = 1.4f;
    float indicatorTime = 1.6f;
    float aimSlowdown = 0.45f;  // share of the look speed left over a target

    bool bannerShown() const;
    float damageBearing() const { return bearing_; }  // degrees, 0 ahead, clockwise
    bool slowingAim() const { return slowing_; }
    int shootersMarked() const { return marked_; }
    std::vector<engine::Ref<engine::ui::Image>> shooterMarkers;  // a pool, used in order

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void onKill(bool headshot);
    double bannerUntil_ = -1.0;
    float bearing_ = 0.0f;
    bool slowing_ = false;
    int marked_ = 0;
    void markShooters(engine::Object* cam);
};

// The feedback's own canvas, above the kit's HUD; it comes and goes with `parent`.
BattleFeedback& buildBattleFeedback(engine::Scene& scene, engine::Object& parent,
                                    shooter::FirstPersonController& player, shooter::WeaponManager& weapons,
                                    shooter::LookControl& look);

}  // namespace ridgeline
