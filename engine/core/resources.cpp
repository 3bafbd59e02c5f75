/*
 * Looks up builders and texts by path; a builder is run in the given scene and its object placed.
 */
#include "engine/core/resources.h"

#include "engine/base/log.h"
#include "engine/core/scene.h"

namespace engine {

Object* Resources::instantiate(Scene& scene, const std::string& path, const Vec3& position,
                               const Quat& rotation) const {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log().error("no object template '" + path + "'");
        return nullptr;
    }
    Object& object = it->second(scene);
    object.local().position = position;
    object.local().rotation = rotation;
    // Flushed only after the placement, so that hooks still queued from the builder see the final
    // position and rotation.
    scene.flushCreated();
    return &object;
}

std::optional<std::string> Resources::text(const std::string& path) const {
    auto it = texts_.find(path);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
