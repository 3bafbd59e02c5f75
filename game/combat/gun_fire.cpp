#include "game/combat/gun_fire.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/layers.h"
#include "game/data/run_state.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/kit_assets.h"

using namespace engine;

namespace ridgeline {

namespace {
constexpr float stepPerFrame = 1.0f;  // world units per frame, independent of the time scale

render::Camera* cameraOf(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->getComponent<render::Camera>() : nullptr;
}
}  // namespace

void GunFire::start() {
    cameraMain = scene().findObjectWithTag("MainCamera");
    if (auto* cam = cameraOf(cameraMain)) cam->cullingMask = 0;
    if (auto* source = bulletshooter.get()) source->playOneShot(shotsound);
    clock().setTimeScale(slowMotion);
}

void GunFire::update() {
    if (once) return;
    // Paused (the pause button, or the app lost focus): the flight holds until play resumes.
    if (clock().timeScale() == 0.0f) return;
    // Where every bullet flies: the last enemy killed (set by the kill count).
    Object* target = runState(engine()).bulletTarget.get();
    if (!target) {
        // Nothing to fly to (the body was cleared away): end the shot rather than hang in
        // slow motion with a blank main camera.
        impact(nullptr);
        return;
    }
    Vec3 here = object().worldPosition();
    Vec3 there = target->worldPosition();
    Vec3 delta = there - here;
    float distance = glm::length(delta);
    if (distance > 1e-4f) object().local().rotation = shooter::lookRotation(delta / distance);
    if (distance <= stepPerFrame) {
        object().setWorldPosition(there);
        // Contacts come from physics steps, which all but stop at this time scale, and the
        // dead target's body parts are no longer "Flesh": arriving is the impact.
        impact(target->tag() == "Flesh" ? target : nullptr);
        return;
    }
    object().setWorldPosition(here + delta / distance * stepPerFrame);
}

void GunFire::triggerEnter(Object& other) {
    if (other.tag() != "Flesh" || once) return;
    impact(&other);
}

void GunFire::impact(Object* hit) {
    if (once) return;
    once = true;
    if (Object* model = bulletModel.get()) model->setActive(false);
    if (auto* source = bulletshooter.get()) source->playOneShot(clipshoot);
    if (hit) {
        const Vec3 dir(0.0f, 0.0f, 1.0f);
        if (auto* character = hit->getComponent<shooter::EnemyDamageReceiver>())
            character->applyDamage(1000.0f, dir, dir, &object(), true, false, nullptr, 0.0f);
        else if (auto* part = hit->getComponent<shooter::BodyLocationDamageReceiver>())
            part->applyDamage(1000.0f, dir, dir, &object(), true, false);
    }
    // The kill was counted before the bullet flew, so the killing blow does not restore
    // the time scale; the impact does, or the 3-second clean-up would take hours. Only the
    // bullet's own slow motion is undone: a pause stays a pause until play resumes.
    if (clock().timeScale() == slowMotion) clock().setTimeScale(1.0f);
    startRoutine(waitDestroy());
}

Routine GunFire::waitDestroy() {
    co_await WaitSeconds{3.0f};
    if (auto* cam = cameraOf(cameraMain)) cam->cullingMask = -1;
    scene().destroy(object());
}

void GunFire::describe(Describer& d) {
    d.field(ENGINE_NAMED(cameraMain))
        .field(ENGINE_NAMED(bulletModel))
        .field(ENGINE_NAMED(once))
        .field("bulletTarget", runState(engine()).bulletTarget);
}

namespace combat {

void registerBulletTemplate(Resources& resources) {
    resources.registerTemplate(bulletTemplate, [](Scene& scene) -> Object& {
        Object& bullet = scene.createObject("Bullet");
        bullet.setLayer(layers::effects);
        auto& trigger = bullet.addComponent<physics::SphereCollider>(0.2f);
        trigger.isTrigger = true;
        auto& source = bullet.addComponent<AudioSource>();
        auto& fire = bullet.addComponent<GunFire>();
        fire.bulletshooter = &source;

        Object& model = scene.createObject("BulletModel", &bullet);
        model.setLayer(layers::effects);
        shooter::addCylinder(scene, model, "Casing", {0, 0, 0.02f}, 0.03f, 0.09f, "gunGrip");
        shooter::addCylinder(scene, model, "Tip", {0, 0, -0.05f}, 0.026f, 0.05f, "tracer");
        fire.bulletModel = &model;

        // The view during the flight: just behind the bullet, looking along its path.
        Object& view = scene.createObject("BulletCamera", &bullet);
        view.local().position = {0.08f, 0.06f, 0.45f};
        auto& cam = view.addComponent<render::Camera>();
        cam.depth = 10.0f;
        cam.nearClip = 0.02f;
        cam.fieldOfView = 50.0f;
        cam.clearMode = render::ClearMode::Sky;
        return bullet;
    });
}

}  // namespace combat

}  // namespace ridgeline
