/*
 * Fires one shot per press: a ray from the camera through the pointer finds a limb, and the
 * character that limb belongs to takes the damage.
 */
#include "game/gore/shoot.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/cross_input.h"
#include "engine/render/camera.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/limb.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void Shoot::start() {
    // If there is no main camera, the handle keeps what it held, and update gives up when it
    // yields no camera.
    if (render::Camera* cam = render::Camera::main(scene())) mainCamTransform = &cam->object();
}

void Shoot::update() {
    engine::CrossInput in(input());
    if (!in.getButtonDown(engine::input::fire1)) return;
    weaponType = 0;
    Object* camObject = mainCamTransform.get();
    render::Camera* cam = camObject ? camObject->getComponent<render::Camera>() : nullptr;
    if (!cam) return;
    render::Ray ray = cam->viewportPointToRay(in.pointerPosition());
    physics::RaycastHit hit;
    if (!physics::PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction, 1000.0f, hit, hitMask)) return;
    Object* struck = hit.object();
    // Scenery and other things without a Limb stop the ray but take no damage.
    Limb* limb = limbOf(struck);
    if (!limb) return;
    Object* root = limb->parent.get();
    CharacterSetup* character = root ? root->getComponent<CharacterSetup>() : nullptr;
    if (!character) return;
    // Damage goes to the whole character, with the struck object telling it where; the direction
    // points from this object to that limb.
    character->ApplyDamage(damage, struck, 0, struck->worldPosition() - object().worldPosition(),
                           camObject->worldPosition());
}

void Shoot::ResetLevel() {
    scenes().load(scene().buildIndex());
}

void Shoot::describe(Describer& d) {
    d.field(ENGINE_NAMED(damage)).field(ENGINE_NAMED(weaponType)).field(ENGINE_NAMED(mainCamTransform));
}

}  // namespace ridgeline
