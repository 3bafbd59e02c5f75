/*
 * Runs the mine field level from triggers and input. The stick turns the character and sets its
 * animation speed, while a press of the fire button casts a ray from the camera and damages the
 * limb it strikes. A mine only calls ExplodeBody; the loss is declared by ExplodeCharacter when an
 * explosion event reaches it, and the goal declares the win. Both outcomes go to the
 * MineLevelManager found by tag in start, which shows an object and reloads the scene after a
 * delay.
 */
#include "game/gore/mine_level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/cross_input.h"
#include "engine/render/camera.h"
#include "game/gore/character_setup.h"
#include "game/gore/limb.h"

using namespace engine;

namespace ridgeline {

namespace {
// Null when no object has the tag or the tagged one lacks the component; wins and losses are then
// ignored.
MineLevelManager* findManager(Scene& scene) {
    Object* o = scene.findObjectWithTag("LevelManager");
    return o ? o->getComponent<MineLevelManager>() : nullptr;
}
}  // namespace

void MineLevelManager::Lose() {
    engine::setActive(deadObj, true);
    startRoutine(RestartLevel());
}

void MineLevelManager::Win() {
    engine::setActive(winObj, true);
    startRoutine(RestartLevel());
}

// The wait suspends only this routine, so the win or lose object stays on show for three seconds
// before the same scene is loaded afresh.
Routine MineLevelManager::RestartLevel() {
    co_await WaitSeconds{3.0f};
    scenes().load(scene().buildIndex());
}

void MineLevelManager::MainMenu() {
    scenes().load(std::string("MainMenu"));
}

void MineScript::triggerEnter(Object& other) {
    // A limb the first blast already took away does not set the mine off again in the
    // same step.
    Limb* limb = other.activeInHierarchy() ? limbOf(&other) : nullptr;
    if (!limb) return;
    Object* root = limb->parent.get();
    CharacterSetup* character = root ? root->getComponent<CharacterSetup>() : nullptr;
    if (!character) return;
    // The blast is placed at the character's root, but its direction runs from the mine to the
    // touching limb: a mine at (2, 0, 0) and a limb at (2, 1, 0) give (0, 1, 0).
    character->ExplodeBody(root->worldPosition(), other.worldPosition() - object().worldPosition());
}

void MineWin::start() {
    manager = findManager(scene());
}

void MineWin::triggerEnter(Object& other) {
    // Loose limbs and other objects on different layers can enter the goal without winning.
    if (other.layer() != gore::goalLayer) return;
    if (auto* m = manager.get()) m->Win();
}

void ExplodeCharacter::start() {
    manager = findManager(scene());
}

void ExplodeCharacter::OnExplosion(Vec3, Vec3) {
    if (auto* m = manager.get()) m->Lose();
}

void CharacterMovement::start() {
    anim = object().getComponent<CharacterAnimator>();
}

void CharacterMovement::update() {
    engine::CrossInput in(input());
    const float h = in.getAxis(engine::input_names::horizontal);
    const float v = in.getAxis(engine::input_names::vertical);
    moveDirection = Vec3(h, 0.0f, v);
    CharacterAnimator* a = anim.get();
    // Each axis is tested alone, so a stick at (0.4, 0.4) still counts as idle. Passing the test
    // also means the heading is not zero, which normalize below relies on.
    if (v <= -0.5f || h <= -0.5f || h >= 0.5f || v >= 0.5f) {
        if (a) a->SetFloat("Speed", 1.0f);
        // Our forward is -Z: the stick's up walks away from a camera that looks along it.
        Vec3 heading(moveDirection.x, 0.0f, -moveDirection.z);
        heading = glm::normalize(heading);
        // quatLookAt needs a unit direction, hence the normalize before it.
        Quat want = glm::quatLookAt(heading, Vec3(0.0f, 1.0f, 0.0f));
        Quat now = object().worldRotation();
        // The fraction of the remaining turn made this frame: 0.016 s at turnSpeed 10 gives 0.16.
        // A 0.2 s frame would give 2, and the clamp stops it from turning past the heading.
        float t = std::clamp(clock().deltaTime() * turnSpeed, 0.0f, 1.0f);
        // The result is the next frame's starting point, so it is normalized to keep rounding
        // errors from building up.
        object().setWorldRotation(glm::normalize(glm::slerp(now, want, t)));
    } else if (a) {
        a->SetFloat("Speed", 0.0f);
    }
}

void CharacterMovement::describe(Describer& d) {
    d.field("h", moveDirection.x).field("v", moveDirection.z).field("turnSpeed", turnSpeed);
}

void Shoot::start() {
    // Looked up once, so a later change of main camera is not followed.
    if (render::Camera* cam = render::Camera::main(scene())) mainCamTransform = &cam->object();
}

void Shoot::update() {
    engine::CrossInput in(input());
    if (!in.getButtonDown(engine::input_names::fire1)) return;
    weaponType = 0;
    Object* camObject = mainCamTransform.get();
    render::Camera* cam = camObject ? camObject->getComponent<render::Camera>() : nullptr;
    if (!cam) return;
    render::Ray ray = cam->viewportPointToRay(in.pointerPosition());
    physics::RaycastHit hit;
    // Only colliders in hitMask within 1000 units can be struck; a miss ends the shot.
    if (!physics::PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction, 1000.0f, hit, hitMask)) return;
    Object* struck = hit.object();
    Limb* limb = limbOf(struck);
    if (!limb) return;
    Object* root = limb->parent.get();
    CharacterSetup* character = root ? root->getComponent<CharacterSetup>() : nullptr;
    if (!character) return;
    // The direction runs from this object to the limb, while the last argument is the camera's
    // position.
    character->ApplyDamage(damage, struck, 0, struck->worldPosition() - object().worldPosition(),
                           camObject->worldPosition());
}

void Shoot::ResetLevel() {
    scenes().load(scene().buildIndex());
}

void Shoot::describe(Describer& d) {
    d.field("damage", damage).field("weaponType", weaponType).field("mainCamTransform", mainCamTransform);
}

void Spawn::update() {
    if (engine::CrossInput(input()).getKeyDown("J")) SpawnRightZombie();
}

void Spawn::SpawnRightZombie() {
    Object* point = spawnPoint.get();
    if (!point) return;
    // Counts only copies that were really made; a template with an empty path returns null and
    // leaves the count alone.
    if (zombie.instantiate(scene(), point->worldPosition(), point->worldRotation())) ++spawned;
}

// Leaves the level for the scene at build index 0.
void SimpleControl::OnPause() {
    scenes().load(0);
}

}  // namespace ridgeline
