/*
 * Remembers an object that enters the trigger, sweeps that object instead of its own, and destroys
 * the dissolver's object once sweepStep returns true.
 */
#include "kits/gore/dissolve_on_collision.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace gore {

void DissolveOnCollision::triggerEnter(Object& other) {
    if (checkForTag) {
        // The tag is compared before it is overwritten below; a mismatch leaves all state as it
        // was.
        if (other.tag() != objectTag) return;
        collided = true;
        collidedObject = &other;
        if (auto* r = object().getComponent<render::MeshRenderer>()) r->setEnabled(false);
        other.setTag("Untagged");  // cleared, so that no other dissolver takes it too
        if (auto* c = object().getComponent<physics::Collider>()) c->setEnabled(false);
    } else {
        collided = true;
        collidedObject = &other;
    }
}

void DissolveOnCollision::update() {
    Object* other = collidedObject.get();
    if (collided && other) begin(*other, false);
    // A null reference, before a hit or after the entered object was destroyed, ends the update
    // here.
    if (!other || !sweepStep(*other, -0.1f)) return;
    if (auto* c = other->getComponent<physics::Collider>()) c->setEnabled(false);
    scene().destroy(object());
}

void DissolveOnCollision::describe(Describer& d) {
    d.field(ENGINE_NAMED(collidedObject))
        .field(ENGINE_NAMED(sliceAmount))
        .field(ENGINE_NAMED(dissolve))
        .field(ENGINE_NAMED(collided))
        .field(ENGINE_NAMED(objectTag));
}

}  // namespace gore
