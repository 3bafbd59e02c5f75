/*
 * Turns hits on a character into lost hit points and, once they run out, into a death. applyDamage
 * drops hits that don't count, cleans the rest into a DamageInfo, keeps it in lastHit_ and runs
 * onDamaged; die then works from that stored hit and runs the death hooks before it alters the
 * body. dead_ is the latch between the two: once set, it makes later hits return at the top.
 */
#include "kits/shooter/enemy_damage_receiver.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "kits/shooter/layers.h"

namespace shooter {

void EnemyDamageReceiver::enabled() {
    onActivated(*this);
}

void EnemyDamageReceiver::applyDamage(float damage, engine::Vec3 attackDirection,
                                      engine::Vec3 attackerPosition, engine::Object* attacker,
                                      bool fromPlayer, bool explosion,
                                      engine::physics::RigidBody* hitRigidBody, float bodyForce) {
    if (dead_ || hitPoints <= 0.0f) return;
    // A NaN would leave the character unkillable; a negative hit would heal it.
    if (!std::isfinite(damage) || damage <= 0.0f) return;
    DamageInfo info;
    info.damage = damage;
    float len = glm::length(attackDirection);
    // A zero or non-finite direction can't be normalised, so it becomes +Z; the push in die relies
    // on a unit vector.
    info.attackDirection = std::isfinite(len) && len > 1e-6f ? attackDirection / len : engine::Vec3(0, 0, 1);
    info.attackerPosition = attackerPosition;
    info.attacker = attacker;
    info.fromPlayer = fromPlayer;
    info.explosion = explosion;
    info.hitRigidBody = hitRigidBody;
    info.bodyForce = std::isfinite(bodyForce) ? bodyForce : 0.0f;
    lastHit_ = info;

    hitPoints -= damage;
    onDamaged(*this, info);
    // hitPoints is read again after the hooks, so an onDamaged handler that raises it above 0
    // averts the death.
    if (hitPoints <= 0.0f) die();
}

void EnemyDamageReceiver::die() {
    // Set before the hooks run, so damage dealt from inside one is ignored.
    dead_ = true;
    ++deaths_;
    DamageInfo info = lastHit_;
    engine::Object* root = ragdollRoot.get();
    // Decided before the hooks run, so the behaviours know whether to play a fall.
    ragdolled_ = root && (info.explosion || info.bodyForce >= ragdollForce);
    onHitPointsZero(*this);
    onDeath(*this, info);

    for (auto& part : pelvisBody)
        if (engine::Object* o = part.get()) {
            o->setTag("Untagged");
            o->setLayer(layers::debris);
        }

    root = ragdollRoot.get();  // a hook may have removed it
    if (ragdolled_ && root) {
        // A body the hooks have jointed already (a ragdoll) is pushed as it is.
        auto* existing = root->getComponent<engine::physics::RigidBody>();
        auto& body = existing ? *existing : root->addComponent<engine::physics::RigidBody>();
        if (!existing) {
            body.mass = ragdollMass;
            body.drag = 0.1f;
            body.angularDrag = 0.3f;
        }
        engine::Vec3 push = info.attackDirection * info.bodyForce;
        // The push never points down: with a force of 600, a level hit gets 90 upwards and one
        // straight down gets 600 + 90 = 690.
        push.y = std::fabs(push.y) + info.bodyForce * 0.15f;
        engine::Vec3 at = root->worldPosition() + engine::Vec3(0.0f, 1.2f, 0.0f);
        // The struck body is pushed as well as the root, unless they are the same body, which
        // would then take the push twice.
        if (auto* hit = info.hitRigidBody.get(); hit && hit != &body)
            hit->addForce(push, engine::physics::ForceMode::Impulse);
        body.addForceAtPosition(push, at, engine::physics::ForceMode::Impulse);
    }
    if (corpseLifetime > 0.0f) scene().destroy(object(), corpseLifetime);
}

void EnemyDamageReceiver::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(hitPoints))
        .field(ENGINE_NAMED(initialHitPoints))
        .field(ENGINE_NAMED(pelvisBody))
        .field("dead", dead_);
}

}  // namespace shooter
