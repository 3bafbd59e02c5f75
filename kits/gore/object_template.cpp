/*
 * Copies a template in by its path through the engine's resources, and tells whether an object
 * counts as a limb.
 */
#include "kits/gore/object_template.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "kits/gore/limb.h"

namespace gore {

engine::Object* ObjectTemplate::instantiate(engine::Scene& scene, const engine::Vec3& position,
                                            const engine::Quat& rotation) const {
    // What pooled() makes has no path and ends here; callers must use its object directly.
    if (path.empty()) return nullptr;
    return scene.engine().resources().instantiate(scene, path, position, rotation);
}

Limb* limbOf(engine::Object* object) {
    if (!object || object->layer() != layers::limb) return nullptr;
    return object->getComponent<Limb>();
}

}  // namespace gore
