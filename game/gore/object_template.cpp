/*
 * Creates objects from a stored resource path and finds the Limb on a struck or touching object.
 */
#include "game/gore/object_template.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/gore/limb.h"

namespace ridgeline {

engine::Object* ObjectTemplate::instantiate(engine::Scene& scene, const engine::Vec3& position,
                                            const engine::Quat& rotation) const {
    if (path.empty()) return nullptr;
    return scene.engine().resources().instantiate(scene, path, position, rotation);
}

Limb* limbOf(engine::Object* object) {
    // The layer is tested first, so a Limb on any other layer is not reported.
    if (!object || object->layer() != gore::limbLayer) return nullptr;
    return object->getComponent<Limb>();
}

}  // namespace ridgeline
