#pragma once
#include <array>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/hook.h"

namespace shooter {

// The player's body: a capsule that walks, sprints, crouches and jumps, climbs steps and
// walkable slopes and slides along walls, and takes damage. Its object's origin is the
// centre of the standing capsule; the camera is a child near its top.
//
// When damage brings the hit points below 1, onHitPointsBelowOne runs and then the death:
// the controls stop, the weapons go away and the view drops to the ground.
class FirstPersonController : public engine::Component {
public:
    float walkSpeed = 4.5f;
    float runSpeed = 7.5f;
    float crouchSpeed = 2.2f;
    float jumpSpeed = 5.2f;
    float gravity = 18.0f;
    float acceleration = 14.0f;  // how quickly the speed follows the stick on the ground
    float airControl = 0.3f;     // fraction of that in the air
    float height = 1.8f;
    float crouchHeight = 1.1f;
    float radius = 0.35f;
    float stepOffset = 0.45f;
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall
    float eyeBelowTop = 0.1f;
    engine::physics::LayerMask movementMask;
    engine::ObjectRef cameraObject;

    float hitPoints = 100.0f;
    float maxHitPoints = 100.0f;

    // Extension points.
    Hook<FirstPersonController&> onStart;              // after the kit's own start
    Hook<FirstPersonController&> onHitPointsBelowOne;  // before the death handling
    Hook<FirstPersonController&, float> onDamaged;
    Hook<FirstPersonController&> onDeath;

    FirstPersonController();

    // Damage from an enemy shot or an explosion; ignored once dead.
    void applyDamage(float damage, engine::Vec3 attackerPosition, engine::Object* attacker = nullptr);
    bool isDead() const { return dead_; }
    bool isGrounded() const { return grounded_; }
    bool isCrouching() const { return crouching_; }
    bool isMoving() const;
    engine::Vec3 velocity() const { return velocity_; }
    float timeSinceDamage() const;
    engine::Vec3 lastDamageFrom() const { return lastDamageFrom_; }
    float currentHeight() const { return currentHeight_; }
    // The chest, for whoever aims at the player.
    engine::Vec3 aimPoint() const;
    // Head, chest, hips and both shoulders as seen from `viewer`: a body counts as seen
    // when a ray reaches any of them, so a thin post never hides a man and a wall always does.
    std::array<engine::Vec3, 5> sightPoints(const engine::Vec3& viewer) const;

    // Moves the capsule by `delta` with collision: slides along walls, steps up ledges up
    // to stepOffset, follows walkable ground down. Returns the distance actually moved.
    engine::Vec3 move(engine::Vec3 delta);

    void enabled() override;
    void disabled() override;
    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    engine::Vec3 capsuleCentre() const;
    bool sweep(const engine::Vec3& from, const engine::Vec3& dir, float distance,
               engine::physics::RaycastHit& hit, float shrink = 0.0f) const;
    void setCrouch(bool crouch);
    void die();
    engine::Routine dropView();

    engine::Vec3 velocity_{0.0f};
    engine::Vec3 spawn_{0.0f};
    bool grounded_ = false;
    bool crouching_ = false;
    bool dead_ = false;
    float currentHeight_ = 1.8f;
    double lastDamageTime_ = -1e9;
    engine::Vec3 lastDamageFrom_{0.0f};
    float stepTimer_ = 0.0f;
    int stepClip_ = 0;
};

}  // namespace shooter
