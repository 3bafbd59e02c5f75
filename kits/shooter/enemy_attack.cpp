#include "kits/shooter/enemy_attack.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/effects.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/soldier_animator.h"
#include "kits/shooter/squad.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

EnemyAttack::EnemyAttack() : shotLayers(layers::sight | layers::layerBit(layers::limb)) {}

void EnemyAttack::start() {
    // Each soldier his own dice, from the battle's seed.
    rng_.seed(engine().random().next("soldier.attack"));
    onStart(*this);
}

float EnemyAttack::hitChance(float distance, bool targetMoving, bool selfMoving) const {
    float p = accuracy - accuracyFalloff * std::max(distance, 0.0f);
    if (targetMoving) p -= targetMovingPenalty;
    if (selfMoving) p -= selfMovingPenalty;
    return std::clamp(p, std::clamp(minimumAccuracy, 0.0f, 1.0f), 1.0f);
}

void EnemyAttack::update() {
    const double now = clock().time();
    if (auto* f = muzzleFlash.get()) f->setActive(now < flashUntil_);
    FirstPersonController* target = Squad::of(scene()).player();
    if (!firing || !target || target->isDead()) {
        burstLeft_ = 0;
        return;
    }
    if (now < nextShot_) return;
    std::uniform_int_distribution<int> burst(std::min(burstMin, burstMax), std::max(burstMin, burstMax));
    std::uniform_real_distribution<float> pause(std::min(burstPauseMin, burstPauseMax),
                                                std::max(burstPauseMin, burstPauseMax));
    if (burstLeft_ <= 0) burstLeft_ = std::max(1, burst(rng_));
    shoot(*target);
    --burstLeft_;
    nextShot_ = now + (burstLeft_ > 0 ? fireInterval : pause(rng_));
}

void EnemyAttack::shoot(FirstPersonController& target) {
    physics::PhysicsWorld& world = physics::PhysicsWorld::of(scene());
    physics::QueryFilter filter{shotLayers, physics::TriggerQuery::Ignore, &object()};
    // The shot leaves the muzzle, unless the muzzle pokes through a wall the soldier
    // stands against: then it leaves from his eyes, which never are inside anything.
    const Vec3 eye = object().worldPosition() + Vec3(0.0f, 1.5f, 0.0f);
    Vec3 from = eye;
    if (engine::Object* m = muzzle.get()) {
        physics::RaycastHit blocked;
        physics::QueryFilter worldOnly{layers::walkable, physics::TriggerQuery::Ignore, &object()};
        Vec3 to = m->worldPosition() - eye;
        if (glm::length(to) < 1e-4f || !world.raycast(eye, to, glm::length(to), blocked, worldOnly))
            from = m->worldPosition();
    }
    // Aim at whichever of head, chest and hips it can see; the chest when none.
    Vec3 aim = target.aimPoint();
    for (const Vec3& p : target.sightPoints(from)) {
        physics::RaycastHit seen;
        if (world.raycast(from, p - from, glm::distance(p, from) + 0.3f, seen, filter) &&
            seen.object()->getComponentInParent<FirstPersonController>() == &target) {
            aim = p;
            break;
        }
    }
    float distance = glm::distance(from, aim);
    if (distance > range) return;
    ++shots_;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    bool meant = chance(rng_) < hitChance(distance, target.isMoving(), moving);
    Vec3 toTarget = glm::normalize(aim - from);
    Vec3 side = glm::normalize(glm::cross(toTarget, Vec3(0, 1, 0)));
    Vec3 up = glm::cross(side, toTarget);
    Vec3 point;
    if (meant) {
        point = aim + (side * unit(rng_) + up * unit(rng_)) * 0.12f;
    } else {
        // A near miss: past the player's shoulder or over his head, close enough to crack.
        // It is measured from the chest and clears the body's outline, so a miss aimed
        // round the hips never lands in the legs.
        const Vec3 chest = target.aimPoint();
        const float clear = target.radius + 0.25f;
        if (unit(rng_) > -0.4f) {
            float s = unit(rng_) < 0.0f ? -1.0f : 1.0f;
            point = chest + side * s * (clear + 0.6f * std::fabs(unit(rng_))) + up * (0.5f * unit(rng_));
        } else {
            float above = target.currentHeight() * 0.5f - 0.2f + 0.3f + 0.5f * std::fabs(unit(rng_));
            point = chest + up * above + side * (0.4f * unit(rng_));
        }
    }
    Vec3 dir = glm::normalize(point - from);
    physics::RaycastHit hit;
    Vec3 end = from + dir * range;
    if (world.raycast(from, dir, range, hit, filter)) {
        end = hit.point;
        engine::Object* struck = hit.object();
        FirstPersonController* player = struck->getComponentInParent<FirstPersonController>();
        if (player == &target) {
            ++hits_;
            target.applyDamage(damage, from, &object());
        } else {
            shooter::impact(scene(), hit.point, hit.normal, shooter::surfaceOf(struck->tag()));
        }
    }
    shooter::tracer(scene(), from, end);
    flashUntil_ = clock().time() + 0.05;
    if (auto* f = muzzleFlash.get()) f->setActive(true);
    if (auto* anim = object().getComponent<SoldierAnimator>()) anim->fireKick();
    if (!fireSound.empty()) {
        // Further away sounds quieter: a plain falloff is enough for a one-shot clip.
        float d = glm::distance(object().worldPosition(), target.object().worldPosition());
        engine().audio().play(fireSound, std::clamp(1.2f - d / 80.0f, 0.15f, 1.0f) * 0.7f);
    }
    onShot(*this);
}

void EnemyAttack::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(damage))
        .field(ENGINE_NAMED(firing))
        .field("shotsFired", shots_)
        .field("hits", hits_);
}

}  // namespace shooter
