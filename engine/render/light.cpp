/*
 * Evaluates the tone curve on the CPU and gives the light components their scene lookup, direction
 * and described fields.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine::render {

float toneCurve(float x, const Tone& tone) {
    // Kept step for step with tone() in the lit shader (gl/shaders.cpp).
    float t = std::max(x * tone.exposure, 0.0f);
    const float span = std::max(tone.white - tone.knee, 0.0001f);
    const float over = std::max(t - tone.knee, 0.0f);
    // With exposure 1, knee 0.6 and white 1, an x of 1 gives 0.6 + 0.4 * 0.4 / 0.8 = 0.8. The
    // floor on span keeps this division defined when knee equals white, as in the defaults.
    t = std::min(t, tone.knee) + span * over / (over + span);
    const float u = std::clamp(t / std::max(tone.white, 0.0001f), 0.0f, 1.0f);
    const float s = tone.white * u * u * (3.0f - 2.0f * u);
    const float c = std::clamp(tone.contrast, 0.0f, 1.0f);
    return t * (1.0f - c) + s * c;
}

Vec3 Light::direction() const {
    return object().forward();
}

Light* Light::find(const Scene& scene) {
    // Takes the first match in the scene's object order; callers must handle null when there is
    // none.
    for (auto& o : scene.objects())
        if (!o->isDestroyed() && o->activeInHierarchy())
            if (auto* l = o->getComponent<Light>(); l && l->isEnabled()) return l;
    return nullptr;
}

void Light::describe(Describer& d) {
    d.field(ENGINE_NAMED(intensity)).field(ENGINE_NAMED(fog));
}

void PointLight::describe(Describer& d) {
    d.field(ENGINE_NAMED(intensity)).field(ENGINE_NAMED(range));
}

}  // namespace engine::render
