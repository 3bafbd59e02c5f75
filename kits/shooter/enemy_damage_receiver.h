#pragma once
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "kits/shooter/hook.h"

namespace shooter {

// One hit as the receiver saw it.
struct DamageInfo {
    float damage = 0.0f;
    engine::Vec3 attackDirection{0.0f, 0.0f, 1.0f};
    engine::Vec3 attackerPosition{0.0f};
    engine::ObjectRef attacker;
    bool fromPlayer = false;
    bool explosion = false;
    engine::Ref<engine::physics::RigidBody> hitRigidBody;
    float bodyForce = 0.0f;
};

// The hit points of one character (a soldier, an animal). Body parts pass their hits on to
// it through BodyLocationDamageReceiver. At 0 or below the character dies, once: a dead
// receiver ignores every further hit, however many body parts one explosion touches.
//
// The death: onHitPointsZero, then onDeath (the character's behaviours stop on it), then
// the body falls. A hard hit (an explosion, or a body force of at least ragdollForce) turns
// the body into a falling rigid body pushed along the attack; otherwise the behaviours play
// their dying animation. The body parts stop being "Flesh" and move to the debris layer.
class EnemyDamageReceiver : public engine::Component {
public:
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;
    std::vector<engine::ObjectRef> pelvisBody;  // the scene objects of the character's body
    engine::ObjectRef ragdollRoot;              // what becomes the falling body; empty: no ragdoll
                                                // (one the hooks jointed already is pushed as it is)
    float ragdollMass = 70.0f;
    float ragdollForce = 250.0f;
    float corpseLifetime = 0.0f;  // seconds until the dead body is removed; 0 keeps it

    // Extension points.
    Hook<EnemyDamageReceiver&> onActivated;                   // each time the receiver becomes active
    Hook<EnemyDamageReceiver&> onHitPointsZero;               // the killing hit, before the death itself
    Hook<EnemyDamageReceiver&, const DamageInfo&> onDamaged;  // every hit that counts
    Hook<EnemyDamageReceiver&, const DamageInfo&> onDeath;    // the kit's death event

    void applyDamage(float damage, engine::Vec3 attackDirection, engine::Vec3 attackerPosition,
                     engine::Object* attacker, bool fromPlayer, bool explosion,
                     engine::physics::RigidBody* hitRigidBody, float bodyForce);

    bool isDead() const { return dead_; }
    bool ragdolled() const { return ragdolled_; }
    const DamageInfo& lastHit() const { return lastHit_; }
    int deaths() const { return deaths_; }

    void enabled() override;
    void describe(engine::Describer& d) override;

private:
    void die();
    bool dead_ = false;
    bool ragdolled_ = false;
    int deaths_ = 0;
    DamageInfo lastHit_;
};

}  // namespace shooter
