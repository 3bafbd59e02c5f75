#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"

namespace shooter {

// The limbs of a box-built body (soldier or deer) and how they move: walking and running,
// aiming, the kick of a shot, crouching and dying, all worked out from a few state values
// each frame. Limb objects sit at their joints, so turning one swings the limb.
class SoldierAnimator : public engine::Component {
public:
    engine::ObjectRef model;  // the root of the body, under the character's object
    engine::ObjectRef pelvis, torso, head;
    engine::ObjectRef upperArmLeft, forearmLeft, upperArmRight, forearmRight;
    engine::ObjectRef thighLeft, shinLeft, thighRight, shinRight;
    bool quadruped = false;  // deer: four legs, no arms, falls on its side

    // State, set by the behaviour each frame.
    float speed = 0.0f;  // metres per second over the ground
    bool aiming = false;
    bool crouching = false;

    void fireKick() { kick_ = 1.0f; }
    // A hit reaction: the torso snaps back and the head turns away, then recovers.
    void flinch(float side = 0.0f) {
        flinch_ = 1.0f;
        flinchSide_ = side;
    }
    float flinchAmount() const { return flinch_; }
    void die();
    bool isDying() const { return dying_; }
    float deathProgress() const { return deathT_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    float phase_ = 0.0f;
    float aimBlend_ = 0.0f;
    float crouchBlend_ = 0.0f;
    float kick_ = 0.0f;
    float flinch_ = 0.0f;
    float flinchSide_ = 0.0f;
    bool dying_ = false;
    float deathT_ = 0.0f;
    float pelvisHeight_ = 0.0f;
    bool known_ = false;
};

}  // namespace shooter
