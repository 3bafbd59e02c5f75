/*
 * Passes a hit on one body part to the character that owns it, scaling the damage and adding the
 * rigid body to push.
 */
#include "kits/shooter/body_location_damage_receiver.h"

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace shooter {

EnemyDamageReceiver* BodyLocationDamageReceiver::resolveCharacter() {
    // The search runs only while no character is set; a part moved under another character later
    // still reports to the first.
    if (!character) character = object().getComponentInParent<EnemyDamageReceiver>();
    return character.get();
}

void BodyLocationDamageReceiver::applyDamage(float damage, engine::Vec3 attackDirection,
                                             engine::Vec3 attackerPosition, engine::Object* attacker,
                                             bool fromPlayer, bool explosion) {
    EnemyDamageReceiver* target = resolveCharacter();
    if (!target) {
        engine::log().warning("body part '" + object().name() + "' has no character to pass its damage to");
        return;
    }
    engine::physics::RigidBody* body = object().getComponent<engine::physics::RigidBody>();
    // Without a body of its own, the part offers the one its collider is attached to; with
    // neither, the damage still goes through with a null body.
    if (!body)
        if (auto* c = object().getComponent<engine::physics::Collider>()) body = c->attachedRigidBody();
    target->applyDamage(damage * multiplier, attackDirection, attackerPosition, attacker, fromPlayer,
                        explosion, body, bodyForce);
}

}  // namespace shooter
