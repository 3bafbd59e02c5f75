/*
 * Moves the player as an upright capsule swept through the world, and carries his hit points and
 * death. Each update turns input into velocity_, passes a frame's worth of it to move, then cuts
 * velocity_ down to what move really covered. move also decides grounded_, which the next update
 * reads for jumping and acceleration. Collision, aiming and eye height all start from
 * capsuleCentre, so crouching changes them together. applyDamage leads to die, which cuts off
 * control and leaves the camera to dropView.
 */
#include "kits/shooter/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/capsule_collider.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/player_input.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

namespace {
// Gap kept between the capsule and what it meets: sweeps look this much further than the move and
// stop this much short, so the next sweep doesn't start in contact.
constexpr float skin = 0.03f;
}

FirstPersonController::FirstPersonController() : movementMask(layers::movement) {}

void FirstPersonController::enabled() {
    Squad::of(scene()).setPlayer(this);
}

void FirstPersonController::disabled() {
    Squad& squad = Squad::of(scene());
    // Another controller may have registered since; clearing without this check would lose it.
    if (squad.player() == this) squad.setPlayer(nullptr);
}

void FirstPersonController::start() {
    spawn_ = object().worldPosition();
    currentHeight_ = height;
    // A camera assigned beforehand is kept; otherwise the last direct child with the tag is taken.
    if (!cameraObject)
        for (auto* child : object().children())
            if (child->tag() == "MainCamera") cameraObject = child;
    onStart(*this);
}

// The object's position stays put while the capsule shrinks. With a height of 1.8 crouched to 1.0,
// the centre drops 0.4 and half the new height is 0.5, so the bottom is still 0.9 below the
// object.
Vec3 FirstPersonController::capsuleCentre() const {
    // Crouching shrinks the capsule from the top: the feet stay where they are.
    return object().worldPosition() - Vec3(0.0f, (height - currentHeight_) * 0.5f, 0.0f);
}

bool FirstPersonController::isMoving() const {
    return glm::length(Vec3(velocity_.x, 0.0f, velocity_.z)) > 0.5f;
}

float FirstPersonController::timeSinceDamage() const {
    return static_cast<float>(clock().time() - lastDamageTime_);
}

Vec3 FirstPersonController::aimPoint() const {
    return capsuleCentre() + Vec3(0.0f, currentHeight_ * 0.2f, 0.0f);
}

// The order is head, chest, hips, then the chest's two sides as the viewer sees them. EnemyAttack
// aims at the first one its ray reaches, so reordering them changes where shots go. From straight
// above or below there is no sideways direction, and the side points fall together with the chest.
std::array<Vec3, 5> FirstPersonController::sightPoints(const Vec3& viewer) const {
    Vec3 c = capsuleCentre();
    Vec3 chest = aimPoint();
    Vec3 across = glm::cross(Vec3(chest.x - viewer.x, 0.0f, chest.z - viewer.z), Vec3(0, 1, 0));
    across = glm::length(across) > 1e-4f ? glm::normalize(across) * (radius * 0.65f) : Vec3(0.0f);
    return {c + Vec3(0.0f, currentHeight_ * 0.5f - 0.15f, 0.0f), chest,
            c - Vec3(0.0f, currentHeight_ * 0.08f, 0.0f), chest + across, chest - across};
}

// `shrink` takes the same margin off the sides and both ends, so a vertical sweep doesn't catch on
// a wall the capsule is brushing.
bool FirstPersonController::sweep(const Vec3& from, const Vec3& dir, float distance, physics::RaycastHit& hit,
                                  float shrink) const {
    physics::QueryFilter filter{movementMask, physics::TriggerQuery::Ignore, &object()};
    return physics::PhysicsWorld::of(scene()).capsuleCast(
        from, radius - shrink, currentHeight_ - 2.0f * shrink, dir, distance, hit, filter);
}

Vec3 FirstPersonController::move(Vec3 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) return Vec3(0.0f);
    // A unit normal's y is the cosine of the slope, so a larger y means flatter ground; a limit of
    // 45 degrees would give about 0.71.
    const float walkable = std::cos(glm::radians(slopeLimit));
    const Vec3 start = capsuleCentre();
    Vec3 pos = start;
    physics::RaycastHit hit;

    // 1. Lift by the step height, so that ledges up to it are walked over.
    float lift = 0.0f;
    Vec3 horizontal(delta.x, 0.0f, delta.z);
    if (grounded_ && glm::length(horizontal) > 1e-5f) {
        lift = stepOffset;
        // Under a low ceiling the lift is only as high as there is room for.
        if (sweep(pos, {0, 1, 0}, lift + skin, hit)) lift = std::max(0.0f, hit.distance - skin);
        pos.y += lift;
    }

    // 2. Slide sideways along whatever is in the way.
    Vec3 remaining = horizontal;
    // Each pass ends at one surface and the next follows it, so a corner needs several. The limit
    // bounds the work; movement left after it is dropped.
    for (int i = 0; i < 4; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-5f) break;
        Vec3 dir = remaining / len;
        if (!sweep(pos, dir, len + skin, hit)) {
            pos += remaining;
            break;
        }
        // For a move of 0.10 that hits at 0.07, the capsule travels 0.04 and the other 0.06 is
        // left to slide.
        float travel = std::max(0.0f, hit.distance - skin);
        pos += dir * travel;
        remaining = dir * (len - travel);
        Vec3 n = hit.normal;
        // Too steep to walk up: treat it as an upright wall, so it is never climbed.
        if (n.y < walkable)
            n = glm::length(Vec3(n.x, 0, n.z)) > 1e-4f ? glm::normalize(Vec3(n.x, 0, n.z)) : n;
        // Takes out the part heading into the surface and keeps the part along it. Downward
        // movement is removed as well, because step 3 does all the lowering.
        remaining -= n * glm::dot(remaining, n);
        remaining.y = std::max(remaining.y, 0.0f);
    }

    // 3. Up (a jump), then down by the lift, the fall and, on the ground, a step's worth
    //    more so that going down slopes and stairs keeps the feet on them.
    bool wasGrounded = grounded_;
    grounded_ = false;
    if (delta.y > 0.0f) {
        float up = delta.y;
        if (sweep(pos, {0, 1, 0}, up + skin, hit)) {
            up = std::max(0.0f, hit.distance - skin);
            // A bumped head ends the rise at once instead of leaving the player hanging until
            // gravity uses up the speed.
            velocity_.y = std::min(velocity_.y, 0.0f);
        }
        pos.y += up;
    }
    float down = lift + std::max(-delta.y, 0.0f) + (wasGrounded && delta.y <= 0.0f ? stepOffset : 0.0f);
    if (down > 0.0f) {
        if (sweep(pos, {0, -1, 0}, down + skin, hit, 0.01f)) {
            // The rounded bottom meeting a ledge's edge reports a slanted normal; what counts
            // is the surface under the contact point.
            float surface = hit.normal.y;
            if (surface < walkable) {
                physics::RaycastHit under;
                physics::QueryFilter filter{movementMask, physics::TriggerQuery::Ignore, &object()};
                Vec3 out(hit.point.x - pos.x, 0.0f, hit.point.z - pos.z);
                // Moves the probe slightly past the contact point, away from the capsule's axis,
                // so that the ray comes down on the ledge's top and not on its edge.
                Vec3 inward =
                    hit.point + (glm::length(out) > 1e-4f ? glm::normalize(out) * 0.02f : Vec3(0.0f));
                if (physics::PhysicsWorld::of(scene()).raycast(inward + Vec3(0, 0.05f, 0), {0, -1, 0}, 0.15f,
                                                               under, filter))
                    surface = under.normal.y;
            }
            if (surface >= walkable) {
                pos.y -= std::max(0.0f, hit.distance - skin);
                grounded_ = true;
            } else {
                // A steep slope under the feet: slide off it instead of standing on it.
                pos.y -= std::max(0.0f, hit.distance - skin);
                Vec3 away(hit.normal.x, 0.0f, hit.normal.z);
                // grounded_ stays false here, so he can't jump off a steep slope and his falling
                // speed goes on building.
                if (glm::length(away) > 1e-4f) pos += glm::normalize(away) * 0.02f;
            }
        } else {
            // Nothing under us within reach: only fall as far as we were going to.
            pos.y -= lift + std::max(-delta.y, 0.0f);
        }
    }

    Vec3 moved = pos - start;
    object().setWorldPosition(object().worldPosition() + moved);
    return moved;
}

void FirstPersonController::setCrouch(bool crouch) {
    if (crouch == crouching_) return;
    if (!crouch) {
        // Stand up only where there is room above the head.
        physics::RaycastHit hit;
        float room = height - currentHeight_;
        // On refusal crouching_ is left set, so update tries again each frame until there is room.
        if (sweep(capsuleCentre(), {0, 1, 0}, room + skin, hit, 0.02f)) return;
    }
    crouching_ = crouch;
    currentHeight_ = crouch ? crouchHeight : height;
    if (auto* capsule = object().getComponent<physics::CapsuleCollider>()) {
        capsule->height = currentHeight_;
        // Same offset as capsuleCentre, so the collider that others hit matches the capsule used
        // for the sweeps.
        capsule->center = Vec3(0.0f, -(height - currentHeight_) * 0.5f, 0.0f);
        capsule->refresh();
    }
}

void FirstPersonController::update() {
    const float dt = clock().deltaTime();
    if (dt <= 0.0f) return;
    PlayerInput in(engine());
    // A dead player gives no input, but the rest still runs, so a body killed in mid-air falls to
    // the ground.
    engine::Vec2 stick = dead_ ? engine::Vec2(0.0f) : in.move();

    if (!dead_) setCrouch(in.crouchHeld());
    float speed = crouching_ ? crouchSpeed : (in.sprintHeld() && stick.y > 0.1f ? runSpeed : walkSpeed);

    // Yaw lives on this object; the stick moves along it.
    Vec3 forward = object().forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, -1);
    Vec3 right = glm::normalize(glm::cross(forward, Vec3(0, 1, 0)));
    Vec3 wish = (right * stick.x + forward * stick.y) * speed;

    float accel = acceleration * (grounded_ ? 1.0f : airControl);
    Vec3 flat(velocity_.x, 0.0f, velocity_.z);
    Vec3 change = wish - flat;
    // The limit grows with the target speed, so reaching any speed from rest takes about 1 / accel
    // seconds. With accel 10, speed 5 and dt 0.02, each frame adds 1, which makes five frames.
    float maxChange = accel * speed * dt + 1e-4f;
    if (glm::length(change) > maxChange) change = glm::normalize(change) * maxChange;
    flat += change;
    velocity_.x = flat.x;
    velocity_.z = flat.z;

    if (grounded_ && !dead_ && !crouching_ && in.jumpDown()) {
        velocity_.y = jumpSpeed;
        // Cleared before move, which would otherwise add its step lift to the jump.
        grounded_ = false;
    } else if (grounded_ && velocity_.y < 0.0f) {
        velocity_.y = 0.0f;
    }
    // Applied on the ground too: the small downward speed makes move look for the floor, and it is
    // zeroed again after landing.
    velocity_.y -= gravity * dt;
    velocity_.y = std::max(velocity_.y, -50.0f);

    Vec3 moved = move(velocity_ * dt);
    if (grounded_ && velocity_.y < 0.0f) velocity_.y = 0.0f;
    // Hitting a wall takes the speed out of the blocked direction.
    if (dt > 0.0f) {
        Vec3 actual = moved / dt;
        // Speed is only ever reduced here, so the extra distance from sliding off a slope can't
        // build it up. A velocity of 4 that covered 0.02 in 0.02 seconds becomes 1.
        velocity_.x = std::fabs(actual.x) < std::fabs(velocity_.x) ? actual.x : velocity_.x;
        velocity_.z = std::fabs(actual.z) < std::fabs(velocity_.z) ? actual.z : velocity_.z;
    }

    // Fell out of the world: back to where the player began.
    if (object().worldPosition().y < spawn_.y - 200.0f) {
        object().setWorldPosition(spawn_);
        velocity_ = Vec3(0.0f);
    }

    // The eye follows the capsule's top smoothly when crouching or standing.
    if (auto* cam = cameraObject.get(); cam && !dead_) {
        float eye = capsuleCentre().y - object().worldPosition().y + currentHeight_ * 0.5f - eyeBelowTop;
        float& y = cam->local().position.y;
        // Closes a share of the gap per frame, a fifth at 60 frames a second; the cap at 1 stops a
        // long frame from overshooting.
        y += (eye - y) * std::min(1.0f, dt * 12.0f);
    }

    if (grounded_ && isMoving()) {
        // The timer runs down in proportion to speed: a step every 0.45 seconds at walking speed,
        // twice as often at double that.
        stepTimer_ -= dt * glm::length(flat) / walkSpeed;
        if (stepTimer_ <= 0.0f) {
            stepTimer_ = 0.45f;
            engine().audio().play(stepClip_++ % 2 ? "step2" : "step1", 0.35f);
        }
    }
}

void FirstPersonController::applyDamage(float damage, Vec3 attackerPosition, engine::Object*) {
    if (dead_ || !std::isfinite(damage) || damage <= 0.0f) return;
    hitPoints -= damage;
    lastDamageTime_ = clock().time();
    lastDamageFrom_ = attackerPosition;
    onDamaged(*this, damage);
    // Less than one whole point counts as dead, so 3.5 hit points don't survive a hit of 3. The
    // value is read after onDamaged, whose handlers may have changed it.
    if (hitPoints < 1.0f) {
        onHitPointsBelowOne(*this);
        die();
    }
}

void FirstPersonController::die() {
    if (dead_) return;
    // From here update leaves the camera's height alone; otherwise it would pull against dropView.
    dead_ = true;
    // Stops running and rising but keeps a fall going.
    velocity_ = Vec3(0.0f, std::min(velocity_.y, 0.0f), 0.0f);
    if (auto* look = object().getComponent<LookControl>()) look->setEnabled(false);
    if (auto* weapons = object().getComponentInChildren<WeaponManager>()) weapons->holster();
    onDeath(*this);
    startRoutine(dropView());
}

engine::Routine FirstPersonController::dropView() {
    // The camera sinks to the ground and rolls to one side.
    float t = 0.0f;
    // Held as a reference and looked up again after every wait, since the camera may be removed
    // between frames.
    engine::ObjectRef cam = cameraObject;
    if (!cam) co_return;
    const Vec3 from = cam->local().position;
    // Ends 0.25 above the feet, as the object's origin is half the standing height up.
    const Vec3 to(from.x, -height * 0.5f + 0.25f, from.z);
    const engine::Quat startRot = cam->local().rotation;
    while (t < 1.0f) {
        co_await engine::NextFrame{};
        t = std::min(1.0f, t + clock().deltaTime() / 0.9f);
        engine::Object* c = cam.get();
        if (!c) co_return;
        // Fast at first, then settling: halfway through the 0.9 seconds e is 0.75, so the view has
        // already rolled 52.5 of its 70 degrees.
        float e = 1.0f - (1.0f - t) * (1.0f - t);
        c->local().position = glm::mix(from, to, e);
        c->local().rotation = startRot * engine::eulerDegrees(0.0f, 0.0f, 70.0f * e);
    }
}

void FirstPersonController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(hitPoints))
        .field(ENGINE_NAMED(maxHitPoints))
        .field("dead", dead_)
        .field("grounded", grounded_)
        .field("crouching", crouching_);
}

}  // namespace shooter
