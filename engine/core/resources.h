#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/base/math.h"

namespace engine {

class Object;
class Scene;

// Built-in resources addressed by path: object templates ("Bullet/Bullet") are builder
// functions; text resources ("Weapon") are strings compiled into the program.
class Resources {
public:
    using Builder = std::function<Object&(Scene&)>;

    void registerTemplate(const std::string& path, Builder builder) { templates_[path] = std::move(builder); }
    void registerText(const std::string& path, std::string text) { texts_[path] = std::move(text); }

    bool hasTemplate(const std::string& path) const { return templates_.count(path) != 0; }
    // Copies a template into the scene at a position and rotation; nullptr (and a log
    // line) when no template has that path.
    Object* instantiate(Scene& scene, const std::string& path, const Vec3& position,
                        const Quat& rotation) const;
    std::optional<std::string> text(const std::string& path) const;

private:
    std::map<std::string, Builder> templates_;
    std::map<std::string, std::string> texts_;
};

}  // namespace engine
