#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/shooter/skeleton.h"

namespace shooter {

struct DamageInfo;

// How a body moves. A soldier (a `skeleton` set) is posed from blended clips each frame:
// idle, walk and run by speed, crouch, the rifle carried or shouldered, reloading, the kick
// of each shot and the flinch of a hit, all bounded by the joints' limits; when he dies his
// skeleton becomes a jointed ragdoll that falls from the pose he was in. A box-built
// animal (the deer: `quadruped`, its limbs in the fields below) swings its legs and tips
// over when it dies.
class SoldierAnimator : public engine::Component {
public:
    engine::ObjectRef model;  // the root of the body, under the character's object
    engine::ObjectRef pelvis, torso, head;
    engine::ObjectRef upperArmLeft, forearmLeft, upperArmRight, forearmRight;
    engine::ObjectRef thighLeft, shinLeft, thighRight, shinRight;
    bool quadruped = false;  // deer: four legs, no arms, falls on its side
    Skeleton skeleton;       // a soldier's bones

    // State, set by the behaviour each frame.
    float speed = 0.0f;  // metres per second over the ground
    bool aiming = false;
    bool crouching = false;
    // Beyond this distance from the camera (or with no camera) he is posed every third frame.
    float farPoseRange = 45.0f;
    // Rounds fired before he stops to change magazines (in a pause between bursts).
    int magazineSize = 30;

    void fireKick();
    // A hit reaction: the torso snaps back and the head turns away, then recovers.
    void flinch(float side = 0.0f) {
        flinch_ = 1.0f;
        flinchSide_ = side;
    }
    float flinchAmount() const { return flinch_; }
    void reload();
    bool isReloading() const { return reloadT_ >= 0.0f; }
    void die();
    bool isDying() const { return dying_; }
    float deathProgress() const { return deathT_; }
    // Whether the body has become a ragdoll (soldiers, once dead).
    bool ragdolled() const { return ragdolled_; }
    // The pose applied last (a soldier's).
    const Pose& pose() const { return pose_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    bool isSoldier() const;
    void fall(const DamageInfo* hit);
    void poseSoldier(float dt);
    void animateAnimal(float dt);

    Pose pose_;
    float phase_ = 0.0f;
    float time_ = 0.0f;
    float aimBlend_ = 0.0f;
    float crouchBlend_ = 0.0f;
    float runBlend_ = 0.0f;
    float kick_ = 0.0f;
    float flinch_ = 0.0f;
    float flinchSide_ = 0.0f;
    float reloadT_ = -1.0f;  // 0..1 while reloading, negative otherwise
    float reloadWeight_ = 0.0f;
    float sinceShot_ = 0.0f;
    int shotsLeft_ = 30;
    bool dying_ = false;
    bool ragdolled_ = false;
    float deathT_ = 0.0f;
    float pelvisHeight_ = 0.0f;
    bool known_ = false;
    bool far_ = false;
    int untilRangeCheck_ = 0;
    int framesSkipped_ = 0;
    float sincePose_ = 0.0f;
};

}  // namespace shooter
