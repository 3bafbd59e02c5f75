#include "kits/shooter/autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/enemy_ai.h"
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
}

engine::Object* Autoplay::target() const {
    return target_.get();
}

void Autoplay::start() {
    lastPosition_ = object().worldPosition();
}

void Autoplay::release() {
    input().releaseSource(source);
    switchHeld_ = false;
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
        body.worldPosition() + Vec3(0.0f, 1.25f, 0.0f), body.worldPosition() + Vec3(0.0f, 1.65f, 0.0f),
        body.worldPosition() + Vec3(0.0f, 0.8f, 0.0f), body.worldPosition() + Vec3(0.0f, 0.55f, 0.0f)};
    for (const Vec3& p : points) {
        physics::RaycastHit hit;
        physics::QueryFilter filter{layers::shots, physics::TriggerQuery::Ignore, &object()};
        if (!physics::PhysicsWorld::of(scene()).raycast(eye, p - eye, glm::distance(p, eye) + 0.5f, hit,
                                                        filter))
            continue;
        if (hit.object()->getComponentInParent<EnemyDamageReceiver>() == &enemy) {
            aimAt = p;
            return true;
        }
    }
    return false;
}

void Autoplay::update() {
    auto* controller = object().getComponent<FirstPersonController>();
    auto* look = object().getComponent<LookControl>();
    auto* weapons = object().getComponentInChildren<WeaponManager>();
    engine::Input& in = input();
    if (!controller || !look || controller->isDead()) {
        release();
        return;
    }
    const double now = clock().time();
    Vec3 eye =
        controller->cameraObject ? controller->cameraObject->worldPosition() : object().worldPosition();

    if (now >= nextCheck_) {
        nextCheck_ = now + checkInterval;
        visible_ = false;
        target_ = nullptr;
        float best = 1e9f;
        EnemyDamageReceiver* nearest = nullptr;
        float nearestDistance = 1e9f;
        // Every living character counts, soldiers and animals alike.
        for (EnemyDamageReceiver* e : scene().findAll<EnemyDamageReceiver>()) {
            if (e->isDead()) continue;
            float d = glm::distance(e->object().worldPosition(), object().worldPosition());
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = e;
            }
            Vec3 aim;
            if (d < best && visibleFromEye(*e, aim)) {
                best = d;
                target_ = &e->object();
                aimAt_ = aim;
                visible_ = true;
            }
        }
        if (!visible_ && nearest) {
            target_ = &nearest->object();
            aimAt_ = nearest->object().worldPosition() + Vec3(0.0f, 1.25f, 0.0f);
        }
    }
    if (engine::Object* t = target_.get(); t && visible_)
        aimAt_.x = t->worldPosition().x, aimAt_.z = t->worldPosition().z;

    engine::Object* t = target_.get();
    if (!t) {
        in.setAxisFrom(source, "Vertical", 0.0f);
        in.setButtonFrom(source, "Fire1", false);
        return;
    }

    // Turn through the look axes, as a thumb on the look pad would.
    Vec3 to = aimAt_ - eye;
    float wantYaw = glm::degrees(std::atan2(-to.x, -to.z));
    float wantPitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
    if (!visible_) wantPitch = 0.0f;
    float yawError = std::remainder(wantYaw - look->yaw(), 360.0f);
    float pitchError = wantPitch - look->pitch();
    float s = std::max(look->effectiveSensitivity(), 1e-3f);
    float turnYaw = std::clamp(yawError * turnGain, -maxTurn, maxTurn);
    float turnPitch = std::clamp(pitchError * turnGain, -maxTurn, maxTurn);
    in.addAxisDelta("Mouse X", -turnYaw / s);
    in.addAxisDelta("Mouse Y", turnPitch / s);

    bool onTarget =
        visible_ && std::fabs(yawError) < aimTolerance * 2.0f && std::fabs(pitchError) < aimTolerance * 2.0f;
    Weapon* w = weapons ? weapons->current() : nullptr;
    // Out of everything in this gun: change to the next one, with the switch control.
    bool empty = w && w->ammoInMagazine == 0 && w->reserveAmmo == 0;
    in.setButtonFrom(source, controls::switchWeapon, empty && !switchHeld_);
    switchHeld_ = empty && !switchHeld_;
    // A semi-automatic gun needs the trigger let go between shots.
    bool pull = onTarget && w && !empty && (w->automatic || !in.buttonHeldLastFrame("Fire1"));
    in.setButtonFrom(source, "Fire1", pull);

    // No one in sight: walk towards the nearest, sidestepping when stuck.
    float walk = 0.0f;
    if (!visible_ && std::fabs(yawError) < 30.0f) walk = 1.0f;
    Vec3 pos = object().worldPosition();
    if (walk > 0.0f) {
        if (glm::distance(pos, lastPosition_) > 0.5f) {
            lastPosition_ = pos;
            stuckSince_ = now;
            strafe_ = 0.0f;
        } else if (now - stuckSince_ > 1.5) {
            strafe_ = strafe_ == 0.0f ? 1.0f : strafe_;
            if (now - stuckSince_ > 4.0) {
                strafe_ = -strafe_;
                stuckSince_ = now - 1.5;
            }
        }
    } else {
        lastPosition_ = pos;
        stuckSince_ = now;
        strafe_ = 0.0f;
    }
    in.setAxisFrom(source, "Vertical", walk);
    in.setAxisFrom(source, "Horizontal", walk > 0.0f ? strafe_ : 0.0f);
}

void Autoplay::describe(engine::Describer& d) {
    d.field("target", target_).field("targetVisible", visible_);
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
