/*
 * Drives a soldier as a state machine. Each update refreshes his sight when due, lets think choose
 * the state, the movement and whether to fire, and then passes the result to the attack and
 * animator components. Sightings, hits, heard shots and calls for help feed lastKnown_, the point
 * he faces, chases and measures range to. State changes go through setState, which also drops the
 * path, the cover pose and a flank claim. The scene's Squad is shared by the soldiers: it supplies
 * the player, rations shots and flanking, and spreads alarms. start has to come before update, as
 * it finds the sibling components.
 */
#include "kits/shooter/enemy_ai.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh.h"
#include "kits/shooter/character_motor.h"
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
        case EnemyState::Flank:
            return "Flank";
        case EnemyState::Search:
            return "Search";
        case EnemyState::Dead:
            return "Dead";
    }
    // The switch has no default, so a compiler can warn when a new state lacks a name; a value
    // outside the enum ends up here.
    return "?";
}

namespace {
// How far apart soldiers on the move keep.
constexpr float spacing = 1.2f;

// Drops the height, so that slopes and steps do not count in the distances and angles taken from
// the result.
Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}
// Yaw in degrees with 0 along -Z, as face needs for its rotation: a direction of +X gives -90.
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
    // A soldier switched off in the middle of a flank would otherwise keep the claim from the
    // others.
    Squad::of(scene()).releaseFlank(*this);
}

void EnemyAI::start() {
    attack_ = object().getComponent<EnemyAttack>();
    receiver_ = object().getComponent<EnemyDamageReceiver>();
    animator_ = object().getComponent<SoldierAnimator>();
    motor_ = object().getComponent<CharacterMotor>();
    rng_.seed(engine().random().next("soldier.ai"));
    // Spread the sight checks of a squad over the frames instead of all in one.
    std::uniform_real_distribution<float> offset(0.0f, sightInterval);
    nextLook_ = clock().time() + offset(rng_);
    // Some soldiers press on towards the player, the others hold their ground and fight
    // from where they are: how many is the aggression.
    std::bernoulli_distribution presses(std::clamp(aggression, 0.0f, 1.0f));
    pressesOn_ = presses(rng_);
    if (auto* r = receiver_.get()) {
        // The callbacks look the soldier up through a Ref each time, so an event that comes after
        // he is gone does nothing.
        engine::Ref<EnemyAI> self(this);
        r->onDeath.connect([self](EnemyDamageReceiver&, const DamageInfo&) {
            if (EnemyAI* ai = self.get()) ai->onDeath();
        });
        r->onDamaged.connect([self](EnemyDamageReceiver&, const DamageInfo& info) {
            if (EnemyAI* ai = self.get()) ai->onHit(info.attackerPosition);
        });
    }
    // A set-up that puts a soldier inside a building or a rock moves him out onto the
    // nearest walkable ground.
    auto& nav = engine::navigation::NavMesh::of(scene());
    Vec3 on;
    if (nav.ready() && nav.nearestPoint(object().worldPosition(), on, 12.0f) &&
        glm::length(flat(on - object().worldPosition())) > 0.05f)
        object().setWorldPosition(on);
    snapToGround();
    home_ = object().worldPosition();
}

bool EnemyAI::isAlive() const {
    const EnemyDamageReceiver* r = receiver_.get();
    // Either sign of death is enough: the receiver may already report it while onDeath has yet to
    // change the state. Without a receiver the state alone decides.
    return state_ != EnemyState::Dead && (!r || !r->isDead());
}

Vec3 EnemyAI::eyePosition() const {
    // Crouching lowers the eye by 0.4 m, so low cover can block his own view while he ducks.
    float crouch = animator_ && animator_->crouching ? 0.4f : 0.0f;
    return object().worldPosition() + Vec3(0.0f, eyeHeight - crouch, 0.0f);
}

// Answers two questions. Without a target it asks whether the line to the point is clear, so a hit
// means no. With a target the ray has to strike that object, so a miss means no; it runs 0.5 m
// past the point to reach a surface lying just behind it.
bool EnemyAI::canSee(const Vec3& point, const engine::Object* target, float distance) const {
    Vec3 eye = eyePosition();
    Vec3 to = point - eye;
    float d = glm::length(to);
    if (d > distance) return false;
    if (d < 1e-3f) return true;
    physics::RaycastHit hit;
    physics::LayerMask mask =
        target ? sightMask | layers::layerBit(layers::limb) | layers::layerBit(layers::debris) : sightMask;
    physics::QueryFilter filter{mask, physics::TriggerQuery::Ignore, &object()};
    if (!physics::PhysicsWorld::of(scene()).raycast(eye, to, target ? d + 0.5f : d, hit, filter))
        return !target;
    if (!target) return false;
    // The collider struck may belong to a child of the target, so the parents are searched too.
    for (const engine::Object* o = hit.object(); o; o = o->parent())
        if (o == target) return true;
    return false;
}

// Tests go from cheap to costly: range, then view cone, then a ray for each sight point until one
// reaches the player.
bool EnemyAI::lookForPlayer() {
    FirstPersonController* player = Squad::of(scene()).player();
    if (!player || player->isDead() || !isAlive()) return false;
    Vec3 eye = eyePosition();
    Vec3 to = player->aimPoint() - eye;
    float distance = glm::length(to);
    if (distance > viewDistance || distance < 1e-3f) return false;
    // Inside closeRange the cone is skipped, so a player right behind him is noticed.
    if (distance > closeRange) {
        Vec3 f = flat(object().forward());
        Vec3 t = flat(to);
        if (glm::length(f) > 1e-4f && glm::length(t) > 1e-4f) {
            // Half the field of view to either side: at 120 degrees the cosine has to be at least
            // 0.5. Height is left out, so a player above or below is judged by bearing alone.
            float cosAngle = glm::dot(glm::normalize(f), glm::normalize(t));
            if (cosAngle < std::cos(glm::radians(fieldOfView * 0.5f))) return false;
        }
    }
    physics::PhysicsWorld& world = physics::PhysicsWorld::of(scene());
    physics::QueryFilter filter{sightMask, physics::TriggerQuery::Ignore, &object()};
    // One visible point is enough. The first thing hit has to belong to the player, so a wall in
    // front fails that point, and the extra 0.5 m lets the ray reach a collider just behind it.
    for (const Vec3& p : player->sightPoints(eye)) {
        physics::RaycastHit hit;
        Vec3 d = p - eye;
        if (world.raycast(eye, d, glm::length(d) + 0.5f, hit, filter) &&
            hit.object()->getComponentInParent<FirstPersonController>() == player)
            return true;
    }
    return false;
}

void EnemyAI::alert(const Vec3& position, bool spread) {
    if (!isAlive()) return;
    // The position is taken in whatever state he is, but only Patrol and Search give way to Alert.
    // A soldier already fighting just gets a newer point to face, without a second reaction delay.
    lastKnown_ = position;
    if (state_ == EnemyState::Patrol || state_ == EnemyState::Search) setState(EnemyState::Alert);
    const double now = clock().time();
    // At most one call every 2 s goes out from a soldier, so repeated hits do not flood the squad.
    if (spread && now - lastCall_ > 2.0) {
        lastCall_ = now;
        Squad::of(scene()).alertAround(object().worldPosition(), alertRadius, position, this);
    }
}

bool EnemyAI::underFire() const {
    return clock().time() < underFireUntil_;
}

void EnemyAI::onHit(const Vec3& from) {
    if (!isAlive()) return;
    const double now = clock().time();
    // Being under fire lets the Attack state look for cover, while the shorter-term flinch makes
    // update hold his fire.
    underFireUntil_ = now + underFireTime;
    flinchUntil_ = now + flinchTime;
    if (auto* anim = animator_.get()) {
        Vec3 away = flat(object().worldPosition() - from);
        // Gives the side he is knocked towards, from -1 for left to 1 for right. Facing -Z, his
        // right is +X, so a hit from -X gives 1. An attacker on the same spot gives 0.
        Vec3 right = glm::cross(flat(object().forward()), Vec3(0, 1, 0));
        float side = glm::length(away) > 1e-3f && glm::length(right) > 1e-3f
                         ? glm::dot(glm::normalize(away), glm::normalize(right))
                         : 0.0f;
        anim->flinch(side);
    }
    alert(from, true);
}

void EnemyAI::hearShot(const Vec3& origin, engine::Object* shooter) {
    if (!isAlive()) return;
    // Its own squad's shots do not alarm a soldier; the player's do.
    FirstPersonController* player =
        shooter ? shooter->getComponentInParent<FirstPersonController>() : nullptr;
    if (!player) return;
    // Fire aimed close past him puts him under fire, hit or not.
    if (engine::Object* cam = player->cameraObject.get()) {
        Vec3 chest = object().worldPosition() + Vec3(0.0f, 1.3f, 0.0f);
        Vec3 dir = cam->forward();
        Vec3 to = chest - cam->worldPosition();
        // Splits the way from camera to chest into a part along the aim and a rest, whose length
        // is how far the aim line passes from him. With a chest 10 m ahead and 0.5 m aside, along
        // is 10 and the rest 0.5. A negative along means the player aims away.
        float along = glm::dot(to, dir);
        if (along > 0.0f && glm::length(to - dir * along) < nearMiss)
            underFireUntil_ = clock().time() + underFireTime;
    }
    alert(origin, false);
}

void EnemyAI::setState(EnemyState s) {
    // Setting the current state again must not restart stateSince_, or the time limits in think
    // would start over.
    if (s == state_) return;
    // Covers each way out of Flank, death included, so that think need not release the claim
    // itself.
    if (state_ == EnemyState::Flank) Squad::of(scene()).releaseFlank(*this);
    state_ = s;
    stateSince_ = clock().time();
    if (s != EnemyState::TakeCover) {
        inCover_ = false;
        if (animator_) animator_->crouching = false;
    }
    // The old path led to the former state's goal; an empty one makes steer plan again.
    path_.clear();
}

void EnemyAI::onDeath() {
    Squad& squad = Squad::of(scene());
    // The last hit tells where the killer stood; the last known position serves only without a
    // receiver.
    Vec3 threat = lastKnown_;
    if (receiver_) threat = receiver_->lastHit().attackerPosition;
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
    // He is marked dead and taken off the lists before the squad hears of it, so a call that still
    // came back to him would stop at isAlive.
    squad.removeEnemy(*this);
    squad.removeListener(*this);
    squad.releaseFlank(*this);
    squad.mateDown(*this, threat);
}

void EnemyAI::update() {
    if (!isAlive()) return;
    const float dt = clock().deltaTime();
    if (dt <= 0.0f) return;
    const double now = clock().time();
    // Between looks seesPlayer_ keeps its last answer, so a change in view is noticed up to
    // sightInterval late.
    if (now >= nextLook_) {
        nextLook_ = now + sightInterval;
        bool saw = seesPlayer_;
        seesPlayer_ = lookForPlayer();
        if (seesPlayer_) {
            if (auto* p = Squad::of(scene()).player()) lastKnown_ = p->object().worldPosition();
            // A fresh sighting is called out to the squad.
            if (!saw && now - lastSeen_ > 3.0) alert(lastKnown_, true);
            // Set after the check above, which needs the time of the sighting before this one.
            lastSeen_ = now;
        }
    }
    // moveTo sets this when he walks; frames without a step then count as standing still for the
    // attack and the animator.
    currentSpeed_ = 0.0f;
    think(dt);
    if (auto* a = attack_.get()) {
        // Has to follow think, which decides on firing anew each frame and would undo this.
        if (now < flinchUntil_) a->firing = false;
        a->moving = currentSpeed_ > 0.3f;
    }
    if (auto* anim = animator_.get()) {
        anim->speed = currentSpeed_;
        anim->aiming = state_ == EnemyState::Attack || (state_ == EnemyState::TakeCover && inCover_) ||
                       state_ == EnemyState::Alert;
    }
}

void EnemyAI::think(float dt) {
    const double now = clock().time();
    const double inState = now - stateSince_;
    Squad& squad = Squad::of(scene());
    FirstPersonController* player = squad.player();
    const bool playerAlive = player && !player->isDead();
    EnemyAttack* attack = attack_.get();
    // Firing is off unless the state below asks for it in this very frame, so no state has to
    // switch it off on leaving.
    if (attack) attack->firing = false;
    const Vec3 pos = object().worldPosition();

    switch (state_) {
        case EnemyState::Patrol: {
            if (seesPlayer_ && playerAlive) {
                setState(EnemyState::Alert);
                break;
            }
            if (waypoints.empty() || now < waitUntil_) break;
            Vec3 target = waypoints[waypoint_ % waypoints.size()];
            if (moveTo(target, walkSpeed, 0.6f, dt)) {
                // The route is a loop: with three waypoints, index 2 is followed by 0.
                waypoint_ = (waypoint_ + 1) % waypoints.size();
                std::uniform_real_distribution<float> pause(1.0f, 3.0f);
                waitUntil_ = now + pause(rng_);
            }
            break;
        }
        case EnemyState::Alert:
            face(lastKnown_, dt);
            // The wait counts from entering Alert. After it he attacks if he sees the player.
            // Otherwise he chases if he presses on or the spot is out of view range, and failing
            // that he takes cover or searches.
            if (inState < reactionTime) break;
            if (seesPlayer_ && playerAlive)
                setState(EnemyState::Attack);
            else if (pressesOn_ || glm::distance(pos, lastKnown_) > viewDistance)
                setState(EnemyState::Chase);
            else if (findCover(coverSpot_))
                setState(EnemyState::TakeCover);  // holds: waits for the player behind cover
            else
                setState(EnemyState::Search);
            break;
        case EnemyState::Attack: {
            if (!playerAlive) {
                setState(EnemyState::Search);
                break;
            }
            face(lastKnown_, dt);
            float distance = glm::distance(pos, lastKnown_);
            // The cover search comes last because it is the costly test and writes coverSpot_, so
            // it runs only when the others pass.
            if (underFire() && now - lastCover_ > coverCooldown && distance > 8.0f && findCover(coverSpot_)) {
                lastCover_ = now;
                setState(EnemyState::TakeCover);
                break;
            }
            // Losing sight for up to 1.5 s does not end the attack, so a player flitting behind a
            // post does not shake him off.
            if (!seesPlayer_ && now - lastSeen_ > 1.5) {
                setState(pressesOn_ || distance > viewDistance ? EnemyState::Chase : EnemyState::Search);
                break;
            }
            if (distance > attackRange) {
                moveTo(lastKnown_, runSpeed, attackRange * 0.8f, dt);
                break;
            }
            // A player who keeps still behind the same cover gets someone round his side.
            if (aggression > 0.0f && squad.playerStillFor(now) > flankAfter / std::max(aggression, 0.1f) &&
                inState > 3.0 && squad.claimFlank(*this)) {
                // The claim is already his here and has to be given back if no spot is found.
                // Aggression shortens the wait before it: at 0.5 it is twice flankAfter, and at
                // 0.1 or less ten times.
                if (findFlank(flankSpot_)) {
                    setState(EnemyState::Flank);
                    break;
                }
                squad.releaseFlank(*this);
            }
            // The squad is asked for leave to shoot only when he sees the player, so a blind
            // soldier does not ask.
            if (attack) attack->firing = seesPlayer_ && squad.mayShoot(*this, now);
            break;
        }
        case EnemyState::Chase:
            if (seesPlayer_ && playerAlive) {
                float distance = glm::distance(pos, lastKnown_);
                if (distance <= attackRange) {
                    setState(EnemyState::Attack);
                    break;
                }
            }
            // Reaching the last known spot without switching to Attack ends the chase in a search
            // there.
            if (moveTo(lastKnown_, runSpeed, 2.0f, dt)) setState(EnemyState::Search);
            break;
        case EnemyState::TakeCover: {
            if (!playerAlive) {
                setState(EnemyState::Search);
                break;
            }
            if (!inCover_) {
                // After 8 s on the way he settles wherever he is, so a blocked run cannot hold him
                // in this state.
                if (moveTo(coverSpot_, runSpeed, 0.5f, dt) || inState > 8.0) {
                    inCover_ = true;
                    // Restarts the clock, so that the ducking rhythm and coverTime count from
                    // arrival and not from the start of the run.
                    stateSince_ = now;
                }
                break;
            }
            // From cover: duck for a while, then peek out and fire for a while.
            double cycle = std::fmod(now - stateSince_, 4.5);
            bool up = cycle > 2.0;
            if (animator_) animator_->crouching = !up;
            face(player->object().worldPosition(), dt);
            if (attack) attack->firing = up && seesPlayer_ && squad.mayShoot(*this, now);
            // Out of cover again once it has done its time, or the player is on top of it.
            if (inState > coverTime || glm::distance(pos, player->object().worldPosition()) < 8.0f)
                setState(EnemyState::Attack);
            break;
        }
        case EnemyState::Flank: {
            if (!playerAlive) {
                setState(EnemyState::Search);
                break;
            }
            bool arrived = moveTo(flankSpot_, runSpeed, 1.0f, dt);
            // Three ways to finish: he arrives, he has tried for 20 s, or he sees the player when
            // nearly there and at least 4 s in.
            if (arrived || inState > 20.0 ||
                (seesPlayer_ && inState > 4.0 && glm::distance(pos, flankSpot_) < 6.0f))
                setState(seesPlayer_ ? EnemyState::Attack : EnemyState::Chase);
            break;
        }
        case EnemyState::Search:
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
    // Takes the short way round: from -170 to 170 degrees gives -20, not 340. The clamp then keeps
    // the turn within turnSpeed for this frame.
    float diff = std::remainder(wanted - current, 360.0f);
    float step = std::clamp(diff, -turnSpeed * dt, turnSpeed * dt);
    object().setWorldRotation(engine::eulerDegrees(0.0f, current + step, 0.0f));
}

// Returns the point to walk to next: the current corner of the path, or the target itself when
// there is no mesh or no path.
Vec3 EnemyAI::steer(const Vec3& target) {
    auto& nav = engine::navigation::NavMesh::of(scene());
    if (!nav.ready()) return target;
    const double now = clock().time();
    const Vec3 pos = object().worldPosition();
    // The path is kept until the goal has moved over 1 m or repathInterval has passed, so a
    // running player does not force a search each frame.
    if (path_.empty() || glm::distance(flat(target), flat(pathGoal_)) > 1.0f ||
        now - pathTime_ > repathInterval) {
        pathGoal_ = target;
        pathTime_ = now;
        // The corner index belongs to the old path and has to restart with the new one.
        corner_ = 0;
        if (!nav.findPath(pos, target, path_)) path_.clear();
    }
    while (corner_ < path_.size() && glm::length(flat(path_[corner_] - pos)) < 0.35f) ++corner_;
    if (corner_ >= path_.size()) return path_.empty() ? target : path_.back();
    return path_[corner_];
}

// Takes one frame's step and returns true once there, so the states call it again each frame. The
// caller must pass a dt above zero, because the speed is found by dividing by it; update sees to
// that.
bool EnemyAI::moveTo(const Vec3& target, float speed, float within, float dt) {
    Vec3 pos = object().worldPosition();
    if (glm::length(flat(target - pos)) <= within) return true;
    // Has to come before path_ is read below, since it may replace the path.
    Vec3 next = steer(target);
    // Where the mesh cannot get nearer, the end of the path is as far as one goes.
    Vec3 goal = path_.empty() ? target : path_.back();
    if (glm::length(flat(goal - pos)) <= std::max(within, 0.4f)) return true;
    Vec3 to = flat(next - pos);
    float distance = glm::length(to);
    if (distance < 1e-4f) return true;
    Vec3 dir = to / distance;

    // Keep a little apart from the rest of the squad.
    for (EnemyAI* other : Squad::of(scene()).near(pos, spacing)) {
        if (other == this) continue;
        Vec3 away = flat(pos - other->object().worldPosition());
        float d = glm::length(away);
        // The push grows as the other comes closer: at 0.3 m it is 0.9 against a heading of length
        // 1, and at the full spacing it is nothing.
        if (d > 1e-3f && d < spacing) dir = glm::normalize(dir + away / d * (spacing - d));
    }

    face(pos + dir, dt);
    // Limited to the distance left, so a long frame does not carry him past the corner.
    float step = std::min(speed * dt, distance);
    float moved = 0.0f;
    if (auto* motor = motor_.get()) {
        // The speed shown comes from what the motor reports as moved, not from the step asked for.
        moved = motor->move(dir * step, dt);
    } else {
        object().setWorldPosition(pos + dir * step);
        snapToGround();
        moved = step;
    }
    currentSpeed_ = moved / dt;
    return false;
}

void EnemyAI::snapToGround() {
    // With a motor the height is its business; the ray below serves soldiers without one.
    if (auto* motor = motor_.get()) {
        motor->settle();
        return;
    }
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
    auto& nav = engine::navigation::NavMesh::of(scene());
    Vec3 pos = object().worldPosition();
    Vec3 threat = player->object().worldPosition();
    // Shrinks to the distance of each accepted spot, so the nearest usable cover wins. Pieces that
    // fail a test leave it alone, and if none passes, spot is not written.
    float best = coverSearchRadius;
    bool found = false;
    for (engine::Object* cover : scene().findObjectsWithTag("Cover")) {
        Vec3 c = cover->worldPosition();
        float d = glm::distance(flat(c), flat(pos));
        if (d > best) continue;
        // The side of the cover that faces away from the player, on walkable ground.
        Vec3 away = flat(c - threat);
        if (glm::length(away) < 1e-3f) continue;
        float size = std::max(cover->local().scale.x, cover->local().scale.z) * 0.5f;
        // A cover scaled 3 m across has a half size of 1.5 and adds 0.75 m to coverDistance. The
        // cap limits the addition to 1 m for long walls.
        Vec3 candidate = c + glm::normalize(away) * (coverDistance + std::min(size, 2.0f) * 0.5f);
        candidate.y = pos.y;
        if (nav.ready()) {
            Vec3 on;
            // The spot has to be close to the mesh and also reachable from here, or he would run
            // towards cover he cannot get to.
            if (!nav.nearestPoint(candidate, on, 1.5f) || !nav.reachable(pos, on, 1.0f)) continue;
            candidate = on;
        }
        best = d;
        spot = candidate;
        found = true;
    }
    return found;
}

// Looks for a spot at flankDistance from the player, turned away from the soldier's own bearing.
// It tries 75, 55 and then 95 degrees, each on both sides.
bool EnemyAI::findFlank(Vec3& spot) {
    FirstPersonController* player = Squad::of(scene()).player();
    if (!player) return false;
    auto& nav = engine::navigation::NavMesh::of(scene());
    Vec3 p = player->object().worldPosition();
    Vec3 from = flat(object().worldPosition() - p);
    if (glm::length(from) < 1e-3f) return false;
    from = glm::normalize(from);
    std::bernoulli_distribution coin(0.5);
    // The side tried first is random, so soldiers do not all go round the same way.
    float side = coin(rng_) ? 1.0f : -1.0f;
    for (float angle : {75.0f, 55.0f, 95.0f}) {
        for (float s : {side, -side}) {
            float a = glm::radians(angle * s);
            // Turns the bearing about the vertical axis: from +X, an angle of 90 degrees would
            // give +Z.
            Vec3 dir(from.x * std::cos(a) - from.z * std::sin(a), 0.0f,
                     from.x * std::sin(a) + from.z * std::cos(a));
            Vec3 candidate = p + dir * flankDistance;
            // Without a mesh nothing can be checked, so the first candidate is taken as it is.
            if (!nav.ready()) {
                spot = candidate;
                return true;
            }
            Vec3 on;
            if (nav.nearestPoint(candidate, on, 3.0f) && nav.reachable(object().worldPosition(), on, 1.5f)) {
                spot = on;
                return true;
            }
        }
    }
    return false;
}

void EnemyAI::describe(engine::Describer& d) {
    d.field("state", enemyStateName(state_))
        .field("seesPlayer", seesPlayer_)
        .field("waypoint", static_cast<long long>(waypoint_))
        .field("inCover", inCover_)
        .field("underFire", underFire());
}

}  // namespace shooter
