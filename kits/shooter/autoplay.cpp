#include "kits/shooter/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/player_input.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

namespace {
constexpr const char* source = "autoplay";

Vec3 flat(Vec3 v) {
    return Vec3(v.x, 0.0f, v.z);
}
float yawTowards(const Vec3& to) {
    return glm::degrees(std::atan2(-to.x, -to.z));
}
}  // namespace

engine::Object* Autoplay::target() const {
    return target_.get();
}

void Autoplay::start() {
    lastPosition_ = object().worldPosition();
}

void Autoplay::release() {
    input().releaseSource(source);
    switchHeld_ = reloadHeld_ = false;
}

void Autoplay::disabled() {
    release();
}

bool Autoplay::visibleFromEye(EnemyDamageReceiver& enemy, Vec3& aimAt) const {
    auto* controller = object().getComponent<FirstPersonController>();
    engine::Object* cam = controller ? controller->cameraObject.get() : nullptr;
    if (!cam) return false;
    Vec3 eye = cam->worldPosition();
    // Chest first, then the head, then lower (an animal's body): whichever a ray reaches
    // without anything in the way.
    engine::Object& body = enemy.object();
    const Vec3 points[] = {
        body.worldPosition() + Vec3(0.0f, 1.25f, 0.0f), body.worldPosition() + Vec3(0.0f, 1.6f, 0.0f),
        body.worldPosition() + Vec3(0.0f, 0.9f, 0.0f), body.worldPosition() + Vec3(0.0f, 0.55f, 0.0f)};
    for (const Vec3& p : points) {
        physics::RaycastHit hit;
        physics::QueryFilter filter{layers::shots, physics::TriggerQuery::Ignore, &object()};
        if (!physics::PhysicsWorld::of(scene()).raycast(eye, p - eye, glm::distance(p, eye) + 0.5f, hit,
                                                        filter))
            continue;
        if (hit.object()->getComponentInParent<EnemyDamageReceiver>() == &enemy) {
            aimAt = p - body.worldPosition();
            return true;
        }
    }
    return false;
}

float Autoplay::bestReach(WeaponManager* weapons) const {
    float reach = 0.0f;
    if (!weapons) return reach;
    for (int i = 0; i < weapons->slotCount(); ++i)
        if (Weapon* w = weapons->slot(i); w && w->carried && (w->ammoInMagazine > 0 || w->reserveAmmo > 0))
            reach = std::max(reach, w->range);
    return reach;
}

int Autoplay::slotFor(WeaponManager& weapons, float distance) const {
    // The gun that reaches and hits hardest per second at this distance; a shotgun's
    // pellets count only close in, a scope's slow rate only far out.
    int best = -1;
    float bestScore = -1.0f;
    for (int i = 0; i < weapons.slotCount(); ++i) {
        Weapon* w = weapons.slot(i);
        if (!w || !w->carried || (w->ammoInMagazine == 0 && w->reserveAmmo == 0)) continue;
        if (w->range < distance * 1.05f) continue;
        float perShot = static_cast<float>(w->damage) * static_cast<float>(std::max(1, w->pellets));
        float spreadAt = (w->spread + w->maxSpray * 0.5f) * distance;  // metres off
        float hitShare = std::clamp(0.35f / std::max(spreadAt, 0.05f), 0.05f, 1.0f);
        float score = perShot * std::min(w->fireRate, 10.0f) * hitShare;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void Autoplay::chooseTarget(WeaponManager* weapons) {
    const Vec3 me = object().worldPosition();
    const float reach = bestReach(weapons);
    engine::Object* previous = target_.get();
    visible_ = false;
    target_ = nullptr;
    float best = 1e9f;
    // Every living character counts, soldiers and animals alike; those in sight and in
    // reach first (the ones shooting at us before the others), the nearest otherwise.
    EnemyDamageReceiver* nearest = nullptr;
    float nearestDistance = 1e9f;
    for (EnemyDamageReceiver* e : scene().findAll<EnemyDamageReceiver>()) {
        if (e->isDead()) continue;
        float d = glm::distance(e->object().worldPosition(), me);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = e;
        }
        if (d > reach) continue;
        Vec3 aim;
        if (!visibleFromEye(*e, aim)) continue;
        float score = d;
        if (auto* a = e->object().getComponent<EnemyAttack>(); a && a->firing) score *= 0.6f;
        // No flicking between two men: the one being tracked stays the target until he
        // drops, hides, or someone far nearer turns up.
        if (&e->object() == previous) score *= 0.4f;
        if (score < best) {
            best = score;
            target_ = &e->object();
            aimAt_ = aim;
            visible_ = true;
        }
    }
    if (!visible_ && nearest) {
        target_ = &nearest->object();
        aimAt_ = Vec3(0.0f, 1.25f, 0.0f);
    }
    if (target_.get() != previous || !visible_) {
        tracked_ = nullptr;
        seenSince_ = clock().time();
        if (engine::Object* t = target_.get()) lastTargetPos_ = t->worldPosition();
        targetVelocity_ = Vec3(0.0f);
    }
}

engine::Vec2 Autoplay::turnTowards(float yaw, float pitch, float dt) {
    auto* look = object().getComponent<LookControl>();
    if (!look) return engine::Vec2(0.0f);
    float yawError = std::remainder(yaw - look->yaw(), 360.0f);
    float pitchError = pitch - look->pitch();
    float s = std::max(look->effectiveSensitivity(), 1e-3f);
    float limit = turnSpeed * dt;
    float share = std::min(1.0f, turnGain * dt);
    float turnYaw = std::clamp(yawError * share, -limit, limit);
    float turnPitch = std::clamp(pitchError * share, -limit, limit);
    input().addAxisDelta(engine::input::mouseX, -turnYaw / s);
    input().addAxisDelta(engine::input::mouseY, turnPitch / s);
    return {yawError, pitchError};
}

float Autoplay::walkAlongPath(const Vec3& goal, float& strafe) {
    auto& nav = engine::navigation::NavMesh::of(scene());
    const Vec3 me = object().worldPosition();
    const double now = clock().time();
    Vec3 next = goal;
    if (nav.ready()) {
        if (path_.empty() || glm::length(flat(goal - pathGoal_)) > 2.0f || now - pathTime_ > 1.5) {
            pathGoal_ = goal;
            pathTime_ = now;
            corner_ = 0;
            if (!nav.findPath(me, goal, path_)) path_.clear();
        }
        while (corner_ < path_.size() && glm::length(flat(path_[corner_] - me)) < 0.6f) ++corner_;
        if (corner_ < path_.size()) next = path_[corner_];
    }
    // Stuck against something for a while: step sideways, then the other way, and ask
    // for a new path.
    if (glm::distance(me, lastPosition_) > 0.5f) {
        lastPosition_ = me;
        stuckSince_ = now;
        strafe = 0.0f;
    } else if (now - stuckSince_ > 1.0) {
        if (strafe == 0.0f) strafe = 1.0f;
        if (now - stuckSince_ > 2.5) {
            strafe = -strafe;
            stuckSince_ = now - 1.0;
            path_.clear();
        }
    }
    return yawTowards(flat(next - me));
}

bool Autoplay::findCover(const Vec3& threat, Vec3& spot) const {
    auto& nav = engine::navigation::NavMesh::of(scene());
    const Vec3 me = object().worldPosition();
    float best = coverRadius;
    bool found = false;
    for (engine::Object* cover : scene().findObjectsWithTag("Cover")) {
        Vec3 c = cover->worldPosition();
        float d = glm::length(flat(c - me));
        if (d > best) continue;
        Vec3 away = flat(c - threat);
        if (glm::length(away) < 1e-3f) continue;
        Vec3 candidate = c + glm::normalize(away) * 1.6f;
        if (nav.ready()) {
            Vec3 on;
            if (!nav.nearestPoint(candidate, on, 1.5f) || !nav.reachable(me, on, 1.0f)) continue;
            candidate = on;
        }
        best = d;
        spot = candidate;
        found = true;
    }
    return found;
}

bool Autoplay::takeCover(double now, float dt) {
    auto* controller = object().getComponent<FirstPersonController>();
    engine::Input& in = input();
    if (!controller) return false;
    const float health =
        controller->maxHitPoints > 0.0f ? controller->hitPoints / controller->maxHitPoints : 1.0f;
    if (!seekingCover_ && coverUntil_ < now && now >= nextCover_ && health < coverHealth &&
        controller->timeSinceDamage() < 1.0f) {
        nextCover_ = now + 2.0;  // looked; try again a little later if there was none
        if (findCover(controller->lastDamageFrom(), coverSpot_)) {
            seekingCover_ = true;
            path_.clear();
        }
    }
    if (seekingCover_) {
        const Vec3 me = object().worldPosition();
        if (glm::length(flat(coverSpot_ - me)) < 0.7f || now > nextCover_ + 6.0) {
            seekingCover_ = false;
            coverUntil_ = now + coverTime;
        } else {
            float yaw = walkAlongPath(coverSpot_, strafe_);
            engine::Vec2 err = turnTowards(yaw, 0.0f, dt);
            in.setAxisFrom(source, engine::input::vertical, std::fabs(err.x) < 60.0f ? 1.0f : 0.3f);
            in.setAxisFrom(source, engine::input::horizontal, strafe_);
            in.setButtonFrom(source, engine::input::fire1, false);
            in.setButtonFrom(source, shooter::crouch, false);
            return true;
        }
    }
    if (coverUntil_ >= now) {
        // Down behind the cover: fill the magazine, face the threat, wait.
        in.setAxisFrom(source, engine::input::vertical, 0.0f);
        in.setAxisFrom(source, engine::input::horizontal, 0.0f);
        in.setButtonFrom(source, engine::input::fire1, false);
        in.setButtonFrom(source, shooter::crouch, true);
        Vec3 to = controller->lastDamageFrom() - object().worldPosition();
        turnTowards(yawTowards(to), 0.0f, dt);
        auto* weapons = object().getComponentInChildren<WeaponManager>();
        Weapon* w = weapons ? weapons->current() : nullptr;
        bool want = w && w->reserveAmmo > 0 && !w->isReloading() && w->ammoInMagazine < w->magazineSize;
        if (want && !reloadHeld_) in.tapButton(engine::input::reload);
        reloadHeld_ = want && !reloadHeld_;
        nextCover_ = now + coverTime + 6.0;
        return true;
    }
    in.setButtonFrom(source, shooter::crouch, false);
    return false;
}

void Autoplay::update() {
    auto* controller = object().getComponent<FirstPersonController>();
    auto* look = object().getComponent<LookControl>();
    auto* weapons = object().getComponentInChildren<WeaponManager>();
    engine::Input& in = input();
    const float dt = clock().deltaTime();
    if (!controller || !look || controller->isDead()) {
        release();
        return;
    }
    if (dt <= 0.0f) return;
    const double now = clock().time();
    const Vec3 me = object().worldPosition();
    Vec3 eye = controller->cameraObject ? controller->cameraObject->worldPosition() : me;

    if (now >= nextCheck_) {
        nextCheck_ = now + checkInterval;
        chooseTarget(weapons);
    }
    if (takeCover(now, dt)) return;
    engine::Object* t = target_.get();
    Weapon* w = weapons ? weapons->current() : nullptr;
    float walk = 0.0f;
    float side = 0.0f;
    bool pull = false;
    bool wantSwitch = false;

    if (t && visible_) {
        // A target in sight: after the reaction time, track it with the thumb's error.
        Vec3 tp = t->worldPosition();
        targetVelocity_ = glm::mix(targetVelocity_, (tp - lastTargetPos_) / dt, std::min(1.0f, dt * 5.0f));
        lastTargetPos_ = tp;
        float distance = glm::distance(eye, tp);
        if (!tracked_ && now - seenSince_ >= reactionTime) tracked_ = t;
        if (now >= nextOffset_) {
            nextOffset_ = now + 0.35;
            Vec3 dir = glm::normalize(tp - eye);
            Vec3 right = glm::normalize(glm::cross(dir, Vec3(0, 1, 0)));
            Vec3 up = glm::cross(right, dir);
            float sideways = glm::length(targetVelocity_ - dir * glm::dot(targetVelocity_, dir));
            float sigma = aimError + aimErrorPerMetre * distance + aimErrorPerSpeed * sideways;
            std::normal_distribution<float> n(0.0f, sigma);
            aimOffset_ = right * n(rng_) + up * n(rng_) * 0.7f;
        }
        if (tracked_.get() == t) {
            Vec3 aim = tp + aimAt_ + aimOffset_;
            Vec3 to = aim - eye;
            float wantYaw = yawTowards(to);
            float wantPitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
            engine::Vec2 err = turnTowards(wantYaw, wantPitch, dt);
            float offMetres = std::tan(glm::radians(glm::length(err))) * distance;
            aimErrorNow_ = offMetres;

            pull = offMetres < aimTolerance + 0.02f * distance;
        }
        // The right gun for the distance, with the switch control.
        if (weapons && !weapons->isSwitching()) {
            int want = slotFor(*weapons, distance);
            wantSwitch = want >= 0 && want != weapons->currentIndex();
            if (wantSwitch) pull = false;
        }
        // Out of reach of the gun in hand after all: close in.
        if (w && distance > w->range * 0.95f) {
            walk = 1.0f;
            pull = false;
        }
    } else {
        if (controller->timeSinceDamage() < 1.5f) {
            // Shot at by someone unseen: turn to where it came from.
            Vec3 to = controller->lastDamageFrom() - eye;
            turnTowards(yawTowards(to), 0.0f, dt);
        } else if (t) {
            // No one in sight: walk to the nearest along the mesh.
            float yaw = walkAlongPath(t->worldPosition(), strafe_);
            engine::Vec2 err = turnTowards(yaw, 0.0f, dt);
            walk = std::fabs(err.x) < 45.0f ? 1.0f : 0.3f;
            side = strafe_;
        }
    }
    // Out of sight is the time to fill the magazine; an empty one is filled anywhere.
    {
        bool canReload = w && w->reserveAmmo > 0 && !w->isReloading() && w->ammoInMagazine < w->magazineSize;
        bool want =
            canReload && (w->ammoInMagazine == 0 || (!visible_ && w->ammoInMagazine < w->magazineSize / 2));
        if (want && !reloadHeld_) in.tapButton(engine::input::reload);
        reloadHeld_ = want && !reloadHeld_;
    }
    if (!walk) {
        lastPosition_ = me;
        stuckSince_ = now;
        strafe_ = 0.0f;
    }

    // Out of everything in this gun: change to the next one. The switch is a button, so
    // it is let go between presses.
    bool empty = w && w->ammoInMagazine == 0 && w->reserveAmmo == 0;
    wantSwitch = (wantSwitch || empty) && weapons && !weapons->isSwitching();
    in.setButtonFrom(source, shooter::switchWeapon, wantSwitch && !switchHeld_);
    switchHeld_ = wantSwitch && !switchHeld_;
    // A semi-automatic gun needs the trigger let go between shots.
    pull = pull && w && !empty && (w->automatic || !in.buttonHeldLastFrame(engine::input::fire1));
    in.setButtonFrom(source, engine::input::fire1, pull);
    firing_ = pull;
    in.setAxisFrom(source, engine::input::vertical, walk);
    in.setAxisFrom(source, engine::input::horizontal, side);
}

void Autoplay::describe(engine::Describer& d) {
    d.field("target", target_)
        .field("targetVisible", visible_)
        .field("tracking", tracked_.get() != nullptr)
        .field("aimError", aimErrorNow_)
        .field("firing", firing_);
}

bool setAutoplay(engine::Scene& scene, bool on) {
    FirstPersonController* player = Squad::of(scene).player();
    if (!player) player = scene.findFirst<FirstPersonController>();
    if (!player) return false;
    auto* autoplay = player->object().getComponent<Autoplay>();
    if (on) {
        if (!autoplay)
            player->object().addComponent<Autoplay>();
        else
            autoplay->setEnabled(true);
    } else if (autoplay) {
        autoplay->setEnabled(false);
    }
    return true;
}

}  // namespace shooter
