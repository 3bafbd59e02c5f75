#include "kits/shooter/enemy_ai.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/soldier_animator.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

const char* enemyStateName(EnemyState s) {
    switch (s) {
        case EnemyState::Patrol:
            return "Patrol";
        case EnemyState::Alert:
            return "Alert";
        case EnemyState::Attack:
            return "Attack";
        case EnemyState::Chase:
            return "Chase";
        case EnemyState::TakeCover:
            return "TakeCover";
        case EnemyState::Search:
            return "Search";
        case EnemyState::Dead:
            return "Dead";
    }
    return "?";
}

namespace {
Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}
float yawOf(const Vec3& dir) {
    return glm::degrees(std::atan2(-dir.x, -dir.z));
}
}  // namespace

EnemyAI::EnemyAI() : sightMask(layers::sight), groundMask(layers::walkable) {}

void EnemyAI::enabled() {
    Squad::of(scene()).addEnemy(*this);
    Squad::of(scene()).addListener(*this);
}

void EnemyAI::disabled() {
    Squad::of(scene()).removeEnemy(*this);
    Squad::of(scene()).removeListener(*this);
}

void EnemyAI::start() {
    attack_ = object().getComponent<EnemyAttack>();
    receiver_ = object().getComponent<EnemyDamageReceiver>();
    animator_ = object().getComponent<SoldierAnimator>();
    home_ = object().worldPosition();
    rng_.seed(static_cast<std::uint32_t>(std::hash<std::string>{}(object().name())) + 7u);
    // Spread the sight checks of a squad over the frames instead of all in one.
    std::uniform_real_distribution<float> offset(0.0f, sightInterval);
    nextLook_ = clock().time() + offset(rng_);
    if (auto* r = receiver_.get()) {
        engine::Ref<EnemyAI> self(this);
        r->onDeath.connect([self](EnemyDamageReceiver&, const DamageInfo&) {
            if (EnemyAI* ai = self.get()) ai->onDeath();
        });
        r->onDamaged.connect([self](EnemyDamageReceiver&, const DamageInfo& info) {
            if (EnemyAI* ai = self.get()) ai->alert(info.attackerPosition);
        });
    }
    snapToGround();
}

bool EnemyAI::isAlive() const {
    const EnemyDamageReceiver* r = receiver_.get();
    return state_ != EnemyState::Dead && (!r || !r->isDead());
}

Vec3 EnemyAI::eyePosition() const {
    float crouch = animator_ && animator_->crouching ? 0.4f : 0.0f;
    return object().worldPosition() + Vec3(0.0f, eyeHeight - crouch, 0.0f);
}

bool EnemyAI::lookForPlayer() {
    FirstPersonController* player = Squad::of(scene()).player();
    if (!player || player->isDead() || !isAlive()) return false;
    Vec3 eye = eyePosition();
    Vec3 target = player->aimPoint();
    Vec3 to = target - eye;
    float distance = glm::length(to);
    if (distance > viewDistance || distance < 1e-3f) return false;
    if (distance > closeRange) {
        Vec3 f = flat(object().forward());
        Vec3 t = flat(to);
        if (glm::length(f) > 1e-4f && glm::length(t) > 1e-4f) {
            float cosAngle = glm::dot(glm::normalize(f), glm::normalize(t));
            if (cosAngle < std::cos(glm::radians(fieldOfView * 0.5f))) return false;
        }
    }
    physics::RaycastHit hit;
    physics::QueryFilter filter{sightMask, physics::TriggerQuery::Ignore, &object()};
    if (!physics::PhysicsWorld::of(scene()).raycast(eye, to, distance + 1.0f, hit, filter)) return false;
    return hit.object()->getComponentInParent<FirstPersonController>() == player;
}

void EnemyAI::alert(const Vec3& position) {
    if (!isAlive()) return;
    lastKnown_ = position;
    if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) setState(EnemyState::Alert);
}

void EnemyAI::hearShot(const Vec3& origin, engine::Object* shooter) {
    if (!isAlive()) return;
    // Its own squad's shots do not alarm a soldier; the player's do.
    if (shooter && shooter->getComponentInParent<FirstPersonController>() == nullptr) return;
    alert(origin);
}

void EnemyAI::setState(EnemyState s) {
    if (s == state_) return;
    state_ = s;
    stateSince_ = clock().time();
    if (s != EnemyState::TakeCover) inCover_ = false;
}

void EnemyAI::onDeath() {
    setState(EnemyState::Dead);
    if (auto* a = attack_.get()) a->firing = false;
    if (auto* anim = animator_.get()) {
        anim->speed = 0.0f;
        anim->aiming = false;
        if (receiver_ && receiver_->ragdolled())
            anim->setEnabled(false);  // the falling body has the limbs now
        else
            anim->die();
    }
    Squad::of(scene()).removeEnemy(*this);
    Squad::of(scene()).removeListener(*this);
}

void EnemyAI::update() {
    if (!isAlive()) return;
    const float dt = clock().deltaTime();
    if (dt <= 0.0f) return;
    const double now = clock().time();
    if (now >= nextLook_) {
        nextLook_ = now + sightInterval;
        seesPlayer_ = lookForPlayer();
        if (seesPlayer_) {
            lastSeen_ = now;
            if (auto* p = Squad::of(scene()).player()) lastKnown_ = p->object().worldPosition();
        }
    }
    currentSpeed_ = 0.0f;
    think(dt);
    if (auto* a = attack_.get()) a->moving = currentSpeed_ > 0.3f;
    if (auto* anim = animator_.get()) {
        anim->speed = currentSpeed_;
        anim->aiming = state_ == EnemyState::Attack || (state_ == EnemyState::TakeCover && inCover_) ||
                       state_ == EnemyState::Alert;
    }
}

void EnemyAI::think(float dt) {
    const double now = clock().time();
    const double inState = now - stateSince_;
    FirstPersonController* player = Squad::of(scene()).player();
    const bool playerAlive = player && !player->isDead();
    EnemyAttack* attack = attack_.get();
    if (attack) attack->firing = false;
    const bool hurt = receiver_ && receiver_->initialHitPoints > 0.0f &&
                      receiver_->hitPoints < receiver_->initialHitPoints * coverHealthFraction;

    switch (state_) {
        case EnemyState::Patrol: {
            if (seesPlayer_ && playerAlive) {
                setState(EnemyState::Alert);
                break;
            }
            if (waypoints.empty() || now < waitUntil_) break;
            Vec3 target = waypoints[waypoint_ % waypoints.size()];
            if (moveTo(target, walkSpeed, 0.6f, dt)) {
                waypoint_ = (waypoint_ + 1) % waypoints.size();
                std::uniform_real_distribution<float> pause(1.0f, 3.0f);
                waitUntil_ = now + pause(rng_);
            }
            break;
        }
        case EnemyState::Alert:
            face(lastKnown_, dt);
            if (inState < reactionTime) break;
            setState(seesPlayer_ && playerAlive ? EnemyState::Attack : EnemyState::Chase);
            break;
        case EnemyState::Attack: {
            if (!playerAlive) {
                setState(EnemyState::Search);
                break;
            }
            face(lastKnown_, dt);
            float distance = glm::distance(object().worldPosition(), lastKnown_);
            if (hurt && !tookCover_ && findCover(coverSpot_)) {
                tookCover_ = true;
                setState(EnemyState::TakeCover);
                break;
            }
            if (!seesPlayer_ && now - lastSeen_ > 1.5) {
                setState(EnemyState::Chase);
                break;
            }
            if (distance > attackRange) {
                moveTo(lastKnown_, runSpeed, attackRange * 0.8f, dt);
                break;
            }
            if (attack) attack->firing = seesPlayer_;
            break;
        }
        case EnemyState::Chase:
            if (seesPlayer_ && playerAlive) {
                float distance = glm::distance(object().worldPosition(), lastKnown_);
                if (distance <= attackRange) {
                    setState(EnemyState::Attack);
                    break;
                }
            }
            if (moveTo(lastKnown_, runSpeed, 2.0f, dt)) setState(EnemyState::Search);
            break;
        case EnemyState::TakeCover: {
            if (!inCover_) {
                if (moveTo(coverSpot_, runSpeed, 0.5f, dt) || inState > 8.0) {
                    inCover_ = true;
                    stateSince_ = now;
                }
                if (animator_) animator_->crouching = false;
                break;
            }
            // From cover: duck for a while, then rise and fire for a while.
            double cycle = std::fmod(now - stateSince_, 4.5);
            bool up = cycle > 2.0;
            if (animator_) animator_->crouching = !up;
            if (playerAlive) face(player->object().worldPosition(), dt);
            if (attack) attack->firing = up && seesPlayer_;
            if (!playerAlive) setState(EnemyState::Search);
            break;
        }
        case EnemyState::Search:
            if (animator_) animator_->crouching = false;
            if (seesPlayer_ && playerAlive) {
                setState(EnemyState::Alert);
                break;
            }
            // Turn about where the target was lost, then go back to the route.
            face(object().worldPosition() +
                     Vec3(std::sin(static_cast<float>(inState)), 0.0f, std::cos(static_cast<float>(inState))),
                 dt * 0.3f);
            if (inState > forgetTime) setState(EnemyState::Patrol);
            break;
        case EnemyState::Dead:
            break;
    }
}

void EnemyAI::face(const Vec3& point, float dt) {
    Vec3 to = flat(point - object().worldPosition());
    if (glm::length(to) < 1e-3f) return;
    Vec3 f = flat(object().forward());
    float current = glm::length(f) > 1e-4f ? yawOf(f) : 0.0f;
    float wanted = yawOf(to);
    float diff = std::remainder(wanted - current, 360.0f);
    float step = std::clamp(diff, -turnSpeed * dt, turnSpeed * dt);
    object().setWorldRotation(engine::eulerDegrees(0.0f, current + step, 0.0f));
}

bool EnemyAI::moveTo(const Vec3& target, float speed, float within, float dt) {
    Vec3 pos = object().worldPosition();
    Vec3 to = flat(target - pos);
    float distance = glm::length(to);
    if (distance <= within) return true;
    Vec3 dir = to / distance;
    const double now = clock().time();

    // Something in the way at knee height: side-step around it for a moment.
    physics::PhysicsWorld& world = physics::PhysicsWorld::of(scene());
    physics::QueryFilter filter{groundMask | layers::layerBit(layers::limb), physics::TriggerQuery::Ignore,
                                &object()};
    if (now >= dodgeUntil_) {
        physics::RaycastHit hit;
        if (world.raycast(pos + Vec3(0.0f, 0.6f, 0.0f), dir, 1.2f, hit, filter) && hit.normal.y < 0.6f) {
            Vec3 side = glm::normalize(glm::cross(dir, Vec3(0, 1, 0)));
            std::bernoulli_distribution coin(0.5);
            dodge_ = coin(rng_) ? side : -side;
            dodgeUntil_ = now + 0.8;
        } else {
            dodge_ = Vec3(0.0f);
        }
    }
    if (now < dodgeUntil_) dir = glm::normalize(dir * 0.3f + dodge_);

    // Keep a little apart from the rest of the squad.
    for (EnemyAI* other : Squad::of(scene()).enemies()) {
        if (other == this) continue;
        Vec3 away = flat(pos - other->object().worldPosition());
        float d = glm::length(away);
        if (d > 1e-3f && d < 1.2f) dir = glm::normalize(dir + away / d * (1.2f - d));
    }

    face(pos + dir, dt);
    float step = std::min(speed * dt, distance);
    object().setWorldPosition(pos + dir * step);
    currentSpeed_ = step / dt;
    snapToGround();
    return distance - step <= within;
}

void EnemyAI::snapToGround() {
    Vec3 pos = object().worldPosition();
    physics::RaycastHit hit;
    physics::QueryFilter filter{groundMask, physics::TriggerQuery::Ignore, &object()};
    if (physics::PhysicsWorld::of(scene()).raycast(pos + Vec3(0.0f, 1.5f, 0.0f), {0, -1, 0}, 6.0f, hit,
                                                   filter))
        object().setWorldPosition(Vec3(pos.x, hit.point.y, pos.z));
}

bool EnemyAI::findCover(Vec3& spot) const {
    FirstPersonController* player = Squad::of(scene()).player();
    if (!player) return false;
    Vec3 pos = object().worldPosition();
    Vec3 threat = player->object().worldPosition();
    float best = coverSearchRadius;
    bool found = false;
    for (engine::Object* cover : scene().findObjectsWithTag("Cover")) {
        Vec3 c = cover->worldPosition();
        float d = glm::distance(flat(c), flat(pos));
        if (d > best) continue;
        // The side of the cover that faces away from the player.
        Vec3 away = flat(c - threat);
        if (glm::length(away) < 1e-3f) continue;
        float depth = coverDistance;
        best = d;
        spot = c + glm::normalize(away) * depth;
        spot.y = pos.y;
        found = true;
    }
    return found;
}

void EnemyAI::describe(engine::Describer& d) {
    d.field("state", enemyStateName(state_))
        .field("seesPlayer", seesPlayer_)
        .field("waypoint", static_cast<long long>(waypoint_));
}

}  // namespace shooter
