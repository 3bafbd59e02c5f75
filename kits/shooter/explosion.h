#pragma once
#include "engine/base/math.h"
#include "engine/core/scene.h"

namespace shooter {

struct Explosion {
    engine::Vec3 center{0.0f};
    float radius = 6.0f;
    float damage = 150.0f;  // at the centre, falling off to nothing at the radius
    float force = 600.0f;   // push given to bodies, at the centre
    engine::Object* attacker = nullptr;
    bool fromPlayer = true;
    bool showEffect = true;
};

// Hurts every character within the radius once (however many of its body parts are
// caught), the player too, and pushes loose rigid bodies. Returns how many characters it hit.
int explode(engine::Scene& scene, const Explosion& explosion);

}  // namespace shooter
