#pragma once
// What the gore model's "transform (object template)" fields hold: the path of a
// registered object template to copy in, or, for pooled characters, a scene object that
// is reused instead of copied.
#include <string>

#include "engine/base/handle.h"
#include "engine/base/math.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace gore {

struct ObjectTemplate {
    std::string path;
    engine::ObjectRef object;

    ObjectTemplate() = default;
    ObjectTemplate(std::string templatePath) : path(std::move(templatePath)) {}  // NOLINT
    ObjectTemplate(const char* templatePath) : path(templatePath) {}             // NOLINT
    static ObjectTemplate pooled(engine::Object* o) {
        ObjectTemplate t;
        t.object = o;
        return t;
    }

    bool isSet() const { return !path.empty() || static_cast<bool>(object); }
    // Copies the template in at a place (nullptr, and a log line, for an unknown path);
    // a pooled object is not copied: this gives nullptr.
    engine::Object* instantiate(engine::Scene& scene, const engine::Vec3& position,
                                const engine::Quat& rotation) const;
};

}  // namespace gore
