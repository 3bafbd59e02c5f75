/*
 * Casts a ray through the pointer each update and starts the object's dissolve sweep when the
 * pointer is released over it.
 */
#include "kits/gore/dissolve_on_click.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/cross_input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

using namespace engine;

namespace gore {

void DissolveOnClick::trackPointer() {
    // The pointer is over the object while a ray through it meets one of the object's colliders.
    mouseOver = false;
    // Without a main camera, or with no hit within farClip, mouseOver keeps the false set above.
    render::Camera* cam = render::Camera::main(scene());
    if (!cam) return;
    render::Ray ray = cam->viewportPointToRay(engine::CrossInput(input()).pointerPosition());
    physics::RaycastHit hit;
    if (!physics::PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction, cam->farClip, hit)) return;
    // Climbing the parents lets a hit on a child's collider count for this object.
    for (Object* o = hit.object(); o; o = o->parent())
        if (o == &object()) mouseOver = true;
}

void DissolveOnClick::update() {
    // Must run before the test, which needs this frame's mouseOver.
    trackPointer();
    if (mouseOver && engine::CrossInput(input()).pointerReleased()) begin(object(), true);
    sweepOwnObject(0.2f);
}

void DissolveOnClick::describe(Describer& d) {
    d.field(ENGINE_NAMED(sliceAmount)).field(ENGINE_NAMED(dissolve)).field(ENGINE_NAMED(mouseOver));
}

}  // namespace gore
