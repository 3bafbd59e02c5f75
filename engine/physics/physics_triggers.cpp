/*
 * Finds the pairs of colliders that overlap through a trigger, compares them with the pairs kept
 * in `triggerPairs_` from the previous step, and calls the hooks for the difference, exits before
 * enters. The new set is stored before the first hook runs, so a hook that removes a collider
 * edits the current pairs, while the loops walk their own copies.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_parts.h"

// Triggers: which colliders overlap each trigger after a step, and the enter and exit hooks
// for the pairs that began or ended.
namespace engine::physics {

void PhysicsWorld::deliver(Object* target, Object& other, bool enter) {
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
    auto components = target->components();  // a hook may add components
    for (auto& c : components) {
        // Asked just before each call, because an earlier hook in this loop may have switched the
        // component off.
        if (!c->isActiveAndEnabled()) continue;
        if (enter)
            Scene::guard(*c, "triggerEnter", [&] { c->triggerEnter(other); });
        else
            Scene::guard(*c, "triggerExit", [&] { c->triggerExit(other); });
    }
}

void PhysicsWorld::updateTriggers() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> now;
    for (auto& [id, e] : colliders_) {
        // Only triggers start a test; solid colliders are found from the trigger's side.
        if (!e->collider->isTrigger || !e->standalone || !e->inWorld) continue;
        ContactCollector collector(e->standalone.get());
        parts_->world.contactTest(e->standalone.get(), collector);
        for (auto& f : collector.found) {
            Collider* other = colliderOf(f.object, f.child);
            if (!other || other == e->collider || &other->object() == &e->collider->object()) continue;
            // The smaller id comes first, so two triggers that find each other, say 7 and 3, both
            // give the key {3, 7} and count as one pair.
            std::uint64_t a = std::min(e->id, other->id_), b = std::max(e->id, other->id_);
            if (now.count({a, b})) continue;
            Collider* ca = a == e->id ? e->collider : other;
            Collider* cb = a == e->id ? other : e->collider;
            now[{a, b}] = TriggerPair{a,
                                      b,
                                      Ref<Collider>(ca),
                                      Ref<Collider>(cb),
                                      ObjectRef(&ca->object()),
                                      ObjectRef(&cb->object())};
        }
    }
    std::vector<TriggerPair> entered, exited;
    for (auto& [key, pair] : now)
        if (!triggerPairs_.count(key)) entered.push_back(pair);
    // Pairs that `remove` has already ended are gone from `triggerPairs_`, so their exit isn't
    // sent again.
    for (auto& [key, pair] : triggerPairs_)
        if (!now.count(key)) exited.push_back(pair);
    triggerPairs_ = std::move(now);

    // Gives null when the body sits on the collider's own object, which would otherwise hear the
    // same enter twice.
    auto bodyObject = [](const Ref<Collider>& c) -> Object* {
        RigidBody* rb = c ? c->attachedRigidBody() : nullptr;
        return rb && &rb->object() != &c->object() ? &rb->object() : nullptr;
    };
    for (auto& p : exited) {
        Object* a = p.objectA.get();
        Object* b = p.objectB.get();
        if (a && b) {
            deliver(a, *b, false);
            deliver(b, *a, false);
        }
    }
    for (auto& p : entered) {
        // Looked up anew for each pair, as a hook run for an earlier one may have destroyed either
        // object.
        Object* a = p.objectA.get();
        Object* b = p.objectB.get();
        if (!a || !b) continue;
        deliver(a, *b, true);
        deliver(b, *a, true);
        if (Object* body = bodyObject(p.colliderA)) deliver(body, *b, true);
        if (Object* body = bodyObject(p.colliderB)) deliver(body, *a, true);
    }
}

}  // namespace engine::physics
