/*
 * Moves a character's capsule by sweeping it through the physics world: up by a step, sideways
 * with sliding, then down to the ground. move() carries the fall speed and the grounded state from
 * call to call, and skips the sweeps for a body that stays put on unchanged, static ground.
 * settle() drops a body onto the ground at once and resets that state, while overlapping() only
 * tests.
 */
#include "kits/shooter/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "kits/shooter/layers.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

namespace {
// Gap kept to whatever a sweep hits: sweeps reach this much further and the body stops this much
// short.
constexpr float skin = 0.03f;
}

// Soldiers pass through each other's limbs (the squad keeps them apart) but not through
// the world or the player.
CharacterMotor::CharacterMotor() : mask(layers::walkable | layers::layerBit(layers::player)) {}

bool CharacterMotor::sweep(const Vec3& centre, const Vec3& dir, float distance,
                           physics::RaycastHit& hit) const {
    physics::QueryFilter filter{mask, physics::TriggerQuery::Ignore, &object()};
    return physics::PhysicsWorld::of(scene()).capsuleCast(centre, radius, height, dir, distance, hit, filter);
}

float CharacterMotor::move(const Vec3& delta, float dt) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.z)) return 0.0f;
    const float walkable = std::cos(glm::radians(slopeLimit));
    const Vec3 feet = object().worldPosition();
    Vec3 centre = feet + Vec3(0.0f, height * 0.5f, 0.0f);
    physics::RaycastHit hit;

    Vec3 remaining(delta.x, 0.0f, delta.z);
    const bool still = glm::length(remaining) <= 1e-5f;
    if (still && stillOnUnmovedGround(feet)) return 0.0f;
    restGround_ = nullptr;
    float lift = 0.0f;
    if (!still) {
        lift = stepOffset;
        // A low ceiling cuts the lift: a hit at 0.2 leaves 0.17.
        if (sweep(centre, {0, 1, 0}, lift + skin, hit)) lift = std::max(0.0f, hit.distance - skin);
        centre.y += lift;
    }
    for (int i = 0; i < 4; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-5f) break;
        Vec3 dir = remaining / len;
        if (!sweep(centre, dir, len + skin, hit)) {
            centre += remaining;
            break;
        }
        float travel = std::max(0.0f, hit.distance - skin);
        centre += dir * travel;
        remaining = dir * (len - travel);
        Vec3 n(hit.normal.x, 0.0f, hit.normal.z);
        if (glm::length(n) < 1e-4f) break;
        n = glm::normalize(n);
        // Removes the part that runs into the wall, so the body slides: (0.3, 0, 0.4) against a
        // wall facing -x leaves (0, 0, 0.4). Whatever remains after four hits is dropped.
        remaining -= n * glm::dot(remaining, n);
    }

    // Down: the lift, a step's worth to follow slopes down, and whatever falling adds.
    fall_ = grounded_ ? 0.0f : fall_ + gravity * std::max(dt, 0.0f);
    float down = lift + stepOffset + fall_ * std::max(dt, 0.0f);
    grounded_ = false;
    const bool landed = sweep(centre, {0, -1, 0}, down + skin, hit);
    if (landed) {
        centre.y -= std::max(0.0f, hit.distance - skin);
        // Ending higher than the move began counts as ground whatever the normal, as on a step's
        // edge: with a lift of 0.45 and a hit at 0.28, the feet end 0.2 higher.
        grounded_ = hit.normal.y >= walkable || hit.distance < lift + skin;
    } else {
        centre.y -= down;
    }
    if (grounded_) fall_ = 0.0f;
    Vec3 newFeet = centre - Vec3(0.0f, height * 0.5f, 0.0f);
    object().setWorldPosition(newFeet);
    // Has to follow setWorldPosition(), because noteRest() reads the feet back from the object.
    if (still && landed && grounded_) noteRest(hit);
    return glm::length(Vec3(newFeet.x - feet.x, 0.0f, newFeet.z - feet.z));
}

bool CharacterMotor::stillOnUnmovedGround(const Vec3& feet) const {
    // Anything that moved the body (a push, a teleport, a parent carrying it) changes its
    // feet; ground that can move at all (a body) is swept for every time.
    const physics::Collider* ground = restGround_.get();
    if (!ground || !grounded_ || !ground->isActiveAndEnabled() || ground->attachedRigidBody()) return false;
    return feet == rest_.feet && ground->object().worldMatrix() == rest_.groundPose && mask == rest_.mask &&
           radius == rest_.radius && height == rest_.height && stepOffset == rest_.stepOffset;
}

void CharacterMotor::noteRest(const physics::RaycastHit& ground) {
    if (!ground.collider || ground.rigidBody) return;
    restGround_ = ground.collider;
    rest_ = {
        object().worldPosition(), ground.collider->object().worldMatrix(), mask, radius, height, stepOffset};
}

void CharacterMotor::settle() {
    Vec3 feet = object().worldPosition();
    physics::RaycastHit hit;
    Vec3 centre = feet + Vec3(0.0f, height * 0.5f + stepOffset, 0.0f);
    // Starting a step higher brings up feet that are slightly under the surface; the sweep reaches
    // about 4 below them. Without a hit, position and state stay as they were.
    if (sweep(centre, {0, -1, 0}, stepOffset + 4.0f, hit)) {
        centre.y -= std::max(0.0f, hit.distance - skin);
        object().setWorldPosition(centre - Vec3(0.0f, height * 0.5f, 0.0f));
        restGround_ = nullptr;
        grounded_ = true;
        fall_ = 0.0f;
    }
}

bool CharacterMotor::overlapping() {
    // The capsule as a column of spheres, slightly shrunk so resting contact does not count.
    physics::QueryFilter filter{mask, physics::TriggerQuery::Ignore, &object()};
    physics::PhysicsWorld& world = physics::PhysicsWorld::of(scene());
    const Vec3 feet = object().worldPosition();
    const float r = radius - 0.05f;
    // The spheres stand one radius apart, so neighbours overlap: by default r is 0.3, with centres
    // at 0.35, 0.65, 0.95 and 1.25. As r is also the step, `radius` must stay above 0.05.
    for (float y = radius; y <= height - radius + 1e-3f; y += r)
        if (!world.overlapSphere(feet + Vec3(0.0f, y, 0.0f), r, filter).empty()) return true;
    return false;
}

void CharacterMotor::describe(engine::Describer& d) {
    d.field("grounded", grounded_);
}

}  // namespace shooter
