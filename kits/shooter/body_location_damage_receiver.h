#pragma once
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "kits/shooter/enemy_damage_receiver.h"

namespace shooter {

// A hittable body part: scales a hit by its multiplier (a head counts more than a hand)
// and passes it on to its character's receiver, with its own rigid body, if it has one,
// as the hit body.
class BodyLocationDamageReceiver : public engine::Component {
public:
    float multiplier = 1.0f;
    engine::Ref<EnemyDamageReceiver> character;  // empty: the nearest one up the hierarchy
    float bodyForce = 60.0f;                     // push a bullet gives the body on a kill

    void applyDamage(float damage, engine::Vec3 attackDirection, engine::Vec3 attackerPosition,
                     engine::Object* attacker, bool fromPlayer, bool explosion);
    EnemyDamageReceiver* resolveCharacter();

    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(multiplier)).field(ENGINE_NAMED(character));
    }
};

}  // namespace shooter
