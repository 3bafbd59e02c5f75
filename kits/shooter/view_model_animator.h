#pragma once
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_models.h"

namespace shooter {

// Moves a weapon's view model from what the weapon does, read through its public state:
// a kick and spring back for each shot, the slide, bolt or pump cycling after it, the
// magazine out and in (or shells fed) with the support hand over the weapon's reload time,
// a raise when taken in hand, the sights brought to the eye while aiming, an idle sway and
// a bob with the player's steps. It sits beside the Weapon and writes the model's pose
// after every update, so it has the last word over anything else that nudges the model.
class ViewModelAnimator : public engine::Component {
public:
    engine::Ref<Weapon> weapon;
    engine::ObjectRef model;  // the model's root, placed at restPosition when still
    engine::ObjectRef slide;
    engine::ObjectRef magazine;
    engine::ObjectRef supportHand;
    WeaponLayout layout;
    engine::Vec3 restPosition{0.0f};

    // Offsets from rest, in each moving object's parent space.
    struct Pose {
        engine::Vec3 position{0.0f};  // the whole model
        engine::Vec3 turn{0.0f};      // the whole model: pitch, yaw, roll in degrees
        float slide = 0.0f;           // 0 home, 1 fully back along the layout's travel
        float boltLift = 0.0f;        // degrees the bolt handle is turned up
        engine::Vec3 magazine{0.0f};
        float magazineTilt = 0.0f;  // degrees
        engine::Vec3 hand{0.0f};
    };
    // The reload's pose at `progress` (0 to 1 of the weapon's reload time): rest at both
    // ends, so a reload ends where it began.
    static Pose reloadPose(const WeaponLayout& layout, float progress, bool slideWasLocked);
    // How far back the slide, bolt or pump is `sinceShot` seconds after a shot.
    static float cycle(const WeaponLayout& layout, float sinceShot, float& boltLift);

    // The recoil spring's displacement: 0 at rest, up to about 1 after a hard shot.
    float recoil() const { return recoil_; }
    const Pose& pose() const { return pose_; }

    void enabled() override;
    void lateUpdate() override;
    void describe(engine::Describer& d) override;

private:
    void step(float dt);
    void apply();

    Pose pose_;
    float recoil_ = 0.0f;
    float recoilSpeed_ = 0.0f;
    float sinceShot_ = 10.0f;
    float sinceRaise_ = 10.0f;
    float aim_ = 0.0f;
    float walkPhase_ = 0.0f;
    float walk_ = 0.0f;
    float idle_ = 0.0f;
    int shotsSeen_ = 0;
    bool wasReloading_ = false;
    bool reloadFromEmpty_ = false;
};

}  // namespace shooter
