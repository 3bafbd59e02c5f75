#include "engine/render/light.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine::render {

Vec3 Light::direction() const {
    return object().forward();
}

Light* Light::find(const Scene& scene) {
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
