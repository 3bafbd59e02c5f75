/*
 * Applies one blast to a scene. The colliders inside the sphere are first sorted into characters
 * and loose bodies, each listed once, and only then are the characters hurt and the bodies pushed.
 * The player is handled apart from both lists, by his own distance, and that step doesn't add to
 * the returned count; the flash and the report to the squad come last.
 */
#include "kits/shooter/explosion.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/effects.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/squad.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

int explode(engine::Scene& scene, const Explosion& e) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(e.radius > 0.0f)) return 0;
    auto& world = physics::PhysicsWorld::of(scene);
    auto caught = world.overlapSphere(e.center, e.radius);

    // Nearest caught part per character decides how hard it is hit.
    struct Victim {
        EnemyDamageReceiver* receiver;
        float distance;
    };
    std::vector<Victim> victims;
    std::vector<physics::RigidBody*> bodies;
    for (physics::Collider* c : caught) {
        engine::Object& o = c->object();
        EnemyDamageReceiver* r = o.getComponent<EnemyDamageReceiver>();
        if (!r)
            if (auto* part = o.getComponent<BodyLocationDamageReceiver>()) r = part->resolveCharacter();
        float d = glm::distance(o.worldPosition(), e.center);
        if (r) {
            auto it = std::find_if(victims.begin(), victims.end(),
                                   [r](const Victim& v) { return v.receiver == r; });
            if (it == victims.end())
                victims.push_back({r, d});
            else
                it->distance = std::min(it->distance, d);
        } else if (auto* b = c->attachedRigidBody();
                   b && std::find(bodies.begin(), bodies.end(), b) == bodies.end()) {
            bodies.push_back(b);
        }
    }

    Vec3 from = e.attacker ? e.attacker->worldPosition() : e.center;
    engine::ObjectRef attacker(e.attacker);
    for (auto& v : victims) {
        // The sphere can touch a collider whose object's origin lies outside it, hence the floor
        // of a tenth. With radius 6 and damage 150, a distance of 3 gives 75, and one of 7 still
        // gives 15.
        float falloff = std::clamp(1.0f - v.distance / e.radius, 0.1f, 1.0f);
        Vec3 dir = v.receiver->object().worldPosition() - e.center;
        dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : Vec3(0, 1, 0);
        v.receiver->applyDamage(e.damage * falloff, dir, from, attacker.get(), e.fromPlayer, true, nullptr,
                                e.force * falloff);
    }
    // The list was filled before the damage, so a rigid body that a death above has just added
    // isn't pushed a second time.
    for (auto* b : bodies) {
        if (b->isKinematic) continue;
        Vec3 dir = b->object().worldPosition() - e.center;
        float d = glm::length(dir);
        float falloff = std::clamp(1.0f - d / e.radius, 0.0f, 1.0f);
        b->addForce((d > 1e-3f ? dir / d : Vec3(0, 1, 0)) * e.force * falloff * 0.2f,
                    physics::ForceMode::Impulse);
    }
    // With fromPlayer set the player is spared. Otherwise the damage falls evenly to zero at the
    // edge: 150 with radius 6 costs him 50 at a distance of 4.
    if (auto* player = Squad::of(scene).player(); player && !e.fromPlayer) {
        float d = glm::distance(player->object().worldPosition(), e.center);
        if (d < e.radius) player->applyDamage(e.damage * (1.0f - d / e.radius), e.center);
    }
    if (e.showEffect) shooter::explosionFlash(scene, e.center, e.radius);
    Squad::of(scene).reportShot(e.center, e.radius * 12.0f, e.attacker);
    return static_cast<int>(victims.size());
}

}  // namespace shooter
