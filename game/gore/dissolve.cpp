/*
 * Runs burn-away sweeps on mesh materials. Each sweeping component sets its dissolve flag on its
 * own cue, then calls sweepStep once per frame, which lowers the component's slice amount until
 * the material's power drops below an end value. The tap and collision components call prepare
 * first to set the shader and its properties, while the scene-load one steps the material as it
 * stands. Pattern offsets come from a generator seeded with the object's name and position.
 */
#include "game/gore/dissolve.h"

#include <charconv>
#include <functional>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/cross_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace ridgeline {

namespace dissolve {

Vec2 randomOffset(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(1.0f, 10.0f);
    // Separate statements fix the order of the draws; as two arguments of one call, either could
    // be drawn first.
    float x = d(rng);
    float y = d(rng);
    return Vec2(x, y);
}

std::mt19937 rngFor(const Component& c) {
    // The position separates objects that share a name. Height is left out, so two objects with
    // equal name, x and z get the same sequence. Moving an object before this call changes its
    // seed.
    std::size_t h = std::hash<std::string>{}(c.object().name());
    h ^= std::hash<float>{}(c.object().worldPosition().x) * 31u +
         std::hash<float>{}(c.object().worldPosition().z);
    return std::mt19937(static_cast<std::mt19937::result_type>(h));
}

void prepare(render::MeshRenderer& renderer, const std::string& shader, const render::TexturePtr& pattern,
             const Color& emission, std::mt19937* rng) {
    render::Material& m = renderer.material();
    m.setShader(shader);
    m.setColor("_DissolveEmissionColor", emission);
    m.setFloat("_DissolveEmissionThickness", -0.05f);
    m.setTexture("_DissolveTex", pattern);
    // A null rng leaves the offset already on the material.
    if (rng) m.setTextureOffset("_DissolveTex", randomOffset(*rng));
}

// The slice amount belongs to the caller and carries the progress between frames. From 0 the power
// starts near 0.65; with speed 0.1 and end power 0.2, the step returns true once the slice amount
// passes about -0.574, after some 5.7 seconds.
bool sweepStep(render::MeshRenderer& renderer, float& sliceAmount, float dissolveSpeed, float deltaTime,
               float endPower) {
    sliceAmount -= deltaTime * dissolveSpeed;
    render::Material& m = renderer.material();
    m.setFloat("_DissolvePower", powerFor(sliceAmount));
    return m.getFloat("_DissolvePower") < endPower;
}

}  // namespace dissolve

namespace {
// The object's own renderer wins over one found in its children. Callers test the result for null.
render::MeshRenderer* ownRenderer(Object& o) {
    if (auto* r = o.getComponent<render::MeshRenderer>()) return r;
    return o.getComponentInChildren<render::MeshRenderer>();
}
}  // namespace

// --- DissolveAfterSeconds -----------------------------------------------------------

void DissolveAfterSeconds::start() {
    rng_ = dissolve::rngFor(*this);
}

// Taps during the countdown are ignored, and so is one in the frame that ends it, because the tap
// test sits in the else branch. With the default time of 0, the first update only sets timerOver.
void DissolveAfterSeconds::update() {
    if (!timerOver) {
        if (timeToDissolve > 0.0f) {
            timeToDissolve -= clock().deltaTime();
            char buffer[32];
            // to_chars writes no terminating zero, so the view's length comes from the end
            // pointer.
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), timeToDissolve);
            if (ec == std::errc())
                log().info(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        }
        if (timeToDissolve <= 0.0f) timerOver = true;
    } else if (engine::CrossInput(input()).pointerReleased()) {
        if (auto* r = ownRenderer(object()))
            dissolve::prepare(*r, dissolveShader, dissolvePattern, dissolveEmissionColor, &rng_);
        dissolve = true;
    }
    // Not an else branch: the first step runs in the same frame as the tap.
    if (dissolve)
        if (auto* r = ownRenderer(object()))
            if (dissolve::sweepStep(*r, sliceAmount, dissolveSpeed, clock().deltaTime(), 0.2f))
                dissolve = false;
}

void DissolveAfterSeconds::describe(Describer& d) {
    d.field("sliceAmount", sliceAmount)
        .field("dissolve", dissolve)
        .field("timerOver", timerOver)
        .field("timeToDissolve", timeToDissolve);
}

// --- DissolveOnClick ----------------------------------------------------------------

void DissolveOnClick::start() {
    rng_ = dissolve::rngFor(*this);
}

void DissolveOnClick::trackPointer() {
    // The pointer is over the object while a ray through it meets one of the object's colliders.
    mouseOver = false;
    // Without a main camera, mouseOver stays false and taps do nothing.
    render::Camera* cam = render::Camera::main(scene());
    if (!cam) return;
    render::Ray ray = cam->viewportPointToRay(engine::CrossInput(input()).pointerPosition());
    physics::RaycastHit hit;
    if (!physics::PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction, cam->farClip, hit)) return;
    // Climbing from the hit object to the root lets a collider on a child count as this object.
    for (Object* o = hit.object(); o; o = o->parent())
        if (o == &object()) mouseOver = true;
}

void DissolveOnClick::update() {
    // Must come before the test below, which needs this frame's mouseOver.
    trackPointer();
    if (mouseOver && engine::CrossInput(input()).pointerReleased()) {
        if (auto* r = ownRenderer(object()))
            dissolve::prepare(*r, dissolveShader, dissolvePattern, dissolveEmissionColor, &rng_);
        dissolve = true;
    }
    if (dissolve)
        if (auto* r = ownRenderer(object()))
            if (dissolve::sweepStep(*r, sliceAmount, dissolveSpeed, clock().deltaTime(), 0.2f))
                dissolve = false;
}

void DissolveOnClick::describe(Describer& d) {
    d.field("sliceAmount", sliceAmount).field("dissolve", dissolve).field("mouseOver", mouseOver);
}

// --- DissolveOnCollision ------------------------------------------------------------

void DissolveOnCollision::triggerEnter(Object& other) {
    // With checkForTag, other tags are turned away before any state changes.
    if (checkForTag) {
        if (other.tag() != objectTag) return;
        collided = true;
        collidedObject = &other;
        // Hides the dissolver but keeps its object, whose update still has to drive the sweep.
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
    // collided stays set, so this branch repeats every frame while the target exists. The null rng
    // keeps the pattern from jumping each time.
    if (collided && other) {
        if (auto* r = ownRenderer(*other))
            dissolve::prepare(*r, dissolveShader, dissolvePattern, dissolveEmissionColor, nullptr);
        dissolve = true;
    }
    if (!dissolve || !other) return;
    auto* r = ownRenderer(*other);
    if (!r) return;
    // At speed 0.1 from slice amount 0, this end power is passed after about 9.6 seconds.
    if (dissolve::sweepStep(*r, sliceAmount, dissolveSpeed, clock().deltaTime(), -0.1f)) {
        if (auto* c = other->getComponent<physics::Collider>()) c->setEnabled(false);
        // Destroys the dissolver's own object, not the target, which only loses its collider.
        scene().destroy(object());
    }
}

void DissolveOnCollision::describe(Describer& d) {
    d.field("collidedObject", collidedObject)
        .field("sliceAmount", sliceAmount)
        .field("dissolve", dissolve)
        .field("collided", collided)
        .field("objectTag", objectTag);
}

// --- DissolveOnSceneLoad ------------------------------------------------------------

void DissolveOnSceneLoad::start() {
    dissolve = true;
}

void DissolveOnSceneLoad::update() {
    if (!dissolve) return;
    // The lowest end power here: the slice amount must pass about -1.47, some 14.7 seconds at
    // speed 0.1.
    if (auto* r = ownRenderer(object()))
        if (dissolve::sweepStep(*r, sliceAmount, dissolveSpeed, clock().deltaTime(), -0.5f)) dissolve = false;
}

void DissolveOnSceneLoad::describe(Describer& d) {
    d.field("sliceAmount", sliceAmount).field("dissolve", dissolve);
}

// --- DissolveRandomPattern ----------------------------------------------------------

void DissolveRandomPattern::created() {
    // A local generator is enough, as only one offset is drawn.
    std::mt19937 rng = dissolve::rngFor(*this);
    if (auto* r = ownRenderer(object()))
        r->material().setTextureOffset("_DissolveTex", dissolve::randomOffset(rng));
}

}  // namespace ridgeline
