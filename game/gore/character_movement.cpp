/*
 * Each frame reads the two movement axes, turns the character towards the stick and sets the
 * animator's "Speed" to 1 or 0. It writes no position itself.
 */
#include "game/gore/character_movement.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/cross_input.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void CharacterMovement::start() {
    anim = object().getComponent<CharacterAnimator>();
}

void CharacterMovement::update() {
    engine::CrossInput in(input());
    const float h = in.getAxis(engine::input::horizontal);
    const float v = in.getAxis(engine::input::vertical);
    moveDirection = Vec3(h, 0.0f, v);
    CharacterAnimator* a = anim.get();
    // Each axis is tested alone, so (0.4, 0.4) counts as standing still. Passing the test also
    // means the heading is not zero, which normalize() needs.
    if (v <= -0.5f || h <= -0.5f || h >= 0.5f || v >= 0.5f) {
        if (a) a->SetFloat("Speed", 1.0f);
        // Our forward is -Z: the stick's up walks away from a camera that looks along it.
        Vec3 heading(moveDirection.x, 0.0f, -moveDirection.z);
        heading = glm::normalize(heading);
        Quat want = glm::quatLookAt(heading, Vec3(0.0f, 1.0f, 0.0f));
        Quat now = object().worldRotation();
        // At turnSpeed 10 a 0.02 s frame covers 0.2 of the remaining turn; the clamp stops a frame
        // longer than 0.1 s from overshooting.
        float t = std::clamp(clock().deltaTime() * turnSpeed, 0.0f, 1.0f);
        object().setWorldRotation(glm::normalize(glm::slerp(now, want, t)));
    } else if (a) {
        a->SetFloat("Speed", 0.0f);
    }
}

void CharacterMovement::describe(Describer& d) {
    d.field("h", moveDirection.x).field("v", moveDirection.z).field(ENGINE_NAMED(turnSpeed));
}

}  // namespace ridgeline
