/*
 * Each frame picks between bolting from a remembered threat point, walking to a random spot near
 * home, and standing still. A player close by, a heard shot and a hit all go through scare, which
 * stores the point and a deadline that isFleeing compares with the clock. start has to run before
 * update, since it sets the home, the first target and the links to the receiver and animator.
 * Death sets a flag that stops update and later scares.
 */
#include "kits/shooter/deer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/soldier_animator.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

Deer::Deer() : groundMask(layers::walkable) {}

void Deer::enabled() {
    Squad::of(scene()).addListener(*this);
}
void Deer::disabled() {
    Squad::of(scene()).removeListener(*this);
}

void Deer::start() {
    home_ = object().worldPosition();
    target_ = home_;
    rng_.seed(engine().random().next("deer"));
    receiver_ = object().getComponent<EnemyDamageReceiver>();
    animator_ = object().getComponent<SoldierAnimator>();
    if (auto* r = receiver_.get()) {
        // The callbacks hold a Ref and look it up when called, so they do nothing once the deer is
        // gone.
        engine::Ref<Deer> self(this);
        r->onDamaged.connect([self](EnemyDamageReceiver&, const DamageInfo& info) {
            if (Deer* d = self.get()) d->scare(info.attackerPosition);
        });
        r->onDeath.connect([self](EnemyDamageReceiver& rec, const DamageInfo&) {
            Deer* d = self.get();
            if (!d) return;
            d->dead_ = true;
            if (auto* anim = d->animator_.get()) {
                // update returns early for a dead deer and would leave the last running speed in
                // the animator.
                anim->speed = 0.0f;
                if (rec.ragdolled())
                    anim->setEnabled(false);
                else
                    anim->die();
            }
        });
    }
    snapToGround();
}

bool Deer::isFleeing() const {
    return !dead_ && clock().time() < fleeUntil_;
}
bool Deer::isAlive() const {
    return !dead_;
}

void Deer::scare(const Vec3& from) {
    if (dead_) return;
    threat_ = from;
    // A new scare restarts the whole time, so the deer bolts until fleeTime after the last one.
    fleeUntil_ = clock().time() + fleeTime;
}

void Deer::hearShot(const Vec3& origin, engine::Object*) {
    scare(origin);
}

void Deer::pickWanderTarget() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // The area is a square: with a radius of 20 a corner lies about 28 m from home.
    target_ = home_ + Vec3(unit(rng_), 0.0f, unit(rng_)) * wanderRadius;
}

void Deer::update() {
    if (dead_) return;
    const float dt = clock().deltaTime();
    if (dt <= 0.0f) return;
    const double now = clock().time();
    if (auto* p = Squad::of(scene()).player(); p && !p->isDead()) {
        Vec3 pp = p->object().worldPosition();
        if (glm::distance(pp, object().worldPosition()) < fleeDistance) scare(pp);
    }

    Vec3 pos = object().worldPosition();
    Vec3 dir(0.0f);
    float speed = 0.0f;
    if (isFleeing()) {
        dir = pos - threat_;
        speed = fleeSpeed;
        // Never run off the map: bend back towards home when far out.
        Vec3 homeward = home_ - pos;
        // At the default radius this begins 50 m out. At 60 m the pull is 30 long, which outweighs
        // the push from a threat nearer than 30 m.
        if (glm::length(homeward) > wanderRadius * 2.5f) dir += homeward * 0.5f;
    } else if (now >= waitUntil_) {
        dir = target_ - pos;
        speed = walkSpeed;
        // The next target is chosen before the pause begins. The first target is home itself, so a
        // calm deer starts with a pause.
        if (glm::length(Vec3(dir.x, 0.0f, dir.z)) < 0.8f) {
            std::uniform_real_distribution<float> pause(3.0f, 8.0f);
            waitUntil_ = now + pause(rng_);
            pickWanderTarget();
            speed = 0.0f;
        }
    }
    dir.y = 0.0f;
    float moved = 0.0f;
    if (speed > 0.0f && glm::length(dir) > 1e-3f) {
        dir = glm::normalize(dir);
        // A rock or tree ahead: veer off rather than walking into it.
        physics::RaycastHit hit;
        physics::QueryFilter filter{groundMask, physics::TriggerQuery::Ignore, &object()};
        // A normal.y under 0.6 means a face steeper than about 53 degrees; gentler slopes are
        // walked up. The veer is some 79 degrees to the right.
        if (physics::PhysicsWorld::of(scene()).raycast(pos + Vec3(0, 0.7f, 0), dir, 1.5f, hit, filter) &&
            hit.normal.y < 0.6f)
            dir = glm::normalize(glm::cross(dir, Vec3(0, 1, 0)) + dir * 0.2f);
        Vec3 f = object().forward();
        float current = std::atan2(-f.x, -f.z);
        float wanted = std::atan2(-dir.x, -dir.z);
        // Wraps the turn to the short way round: from 170 to -170 degrees gives 20, not -340.
        float diff = std::remainder(wanted - current, 6.2831853f);
        float maxTurn = glm::radians(240.0f) * dt;
        current += std::clamp(diff, -maxTurn, maxTurn);
        object().setWorldRotation(glm::angleAxis(current, Vec3(0, 1, 0)));
        // Steps along the heading reached so far, not the wanted one, so the deer runs in a curve.
        Vec3 heading(-std::sin(current), 0.0f, -std::cos(current));
        object().setWorldPosition(pos + heading * speed * dt);
        moved = speed;
        snapToGround();
    }
    if (auto* anim = animator_.get()) anim->speed = moved;
}

// The ray starts 1.5 m up and reaches 4.5 m below the feet. With no ground hit the height stays as
// it was.
void Deer::snapToGround() {
    Vec3 pos = object().worldPosition();
    physics::RaycastHit hit;
    physics::QueryFilter filter{groundMask, physics::TriggerQuery::Ignore, &object()};
    if (physics::PhysicsWorld::of(scene()).raycast(pos + Vec3(0.0f, 1.5f, 0.0f), {0, -1, 0}, 6.0f, hit,
                                                   filter))
        object().setWorldPosition(Vec3(pos.x, hit.point.y, pos.z));
}

void Deer::describe(engine::Describer& d) {
    d.field("fleeing", isFleeing()).field("dead", dead_);
}

}  // namespace shooter
