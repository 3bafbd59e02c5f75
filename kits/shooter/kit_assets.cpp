#include "kits/shooter/kit_assets.h"

#include <cmath>
#include <map>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace shooter::assets {

using engine::Color;
using engine::Quat;
using engine::Vec3;
namespace render = engine::render;

render::MeshPtr unitBox() {
    static const render::MeshPtr mesh = render::Mesh::box(Vec3(1.0f));
    return mesh;
}

render::MeshPtr unitCylinder() {
    static const render::MeshPtr mesh = render::Mesh::cylinder(0.5f, 1.0f, 14);
    return mesh;
}

render::MeshPtr unitSphere() {
    static const render::MeshPtr mesh = render::Mesh::sphere(0.5f, 14, 10);
    return mesh;
}

render::MaterialPtr material(const std::string& name) {
    static std::map<std::string, render::MaterialPtr> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto lit = [](Color c) { return render::Material::lit(c); };
    auto unlit = [](Color c) { return render::Material::unlit(c); };
    render::MaterialPtr m;
    if (name == "uniform") {
        m = lit(Color(0.42f, 0.46f, 0.30f, 1.0f));
        m->setTexture("_MainTex", render::texture("Camo"));
    } else if (name == "uniformDark") {
        m = lit(Color(0.30f, 0.34f, 0.22f, 1.0f));
        m->setTexture("_MainTex", render::texture("Camo"));
    } else if (name == "vest")
        m = lit(Color(0.24f, 0.26f, 0.18f, 1.0f));
    else if (name == "skin")
        m = lit(Color(0.80f, 0.62f, 0.48f, 1.0f));
    else if (name == "helmet")
        m = lit(Color(0.26f, 0.31f, 0.20f, 1.0f));
    else if (name == "boots")
        m = lit(Color(0.12f, 0.10f, 0.08f, 1.0f));
    else if (name == "gunmetal")
        m = lit(Color(0.30f, 0.31f, 0.33f, 1.0f));
    else if (name == "gunGrip")
        m = lit(Color(0.16f, 0.15f, 0.14f, 1.0f));
    else if (name == "wood")
        m = lit(Color(0.45f, 0.28f, 0.14f, 1.0f));
    else if (name == "scopeGlass")
        m = lit(Color(0.10f, 0.22f, 0.30f, 1.0f));
    else if (name == "flash")
        m = unlit(Color(1.0f, 0.86f, 0.45f, 1.0f));
    else if (name == "tracer")
        m = unlit(Color(1.0f, 0.92f, 0.60f, 1.0f));
    else if (name == "deerCoat")
        m = lit(Color(0.55f, 0.36f, 0.20f, 1.0f));
    else if (name == "deerBelly")
        m = lit(Color(0.82f, 0.72f, 0.58f, 1.0f));
    else if (name == "antler")
        m = lit(Color(0.86f, 0.80f, 0.66f, 1.0f));
    else if (name == "hole")
        m = lit(Color(0.05f, 0.05f, 0.05f, 1.0f));
    else if (name == "blood")
        m = lit(Color(0.45f, 0.02f, 0.02f, 1.0f));
    else if (name == "spark")
        m = unlit(Color(1.0f, 0.8f, 0.3f, 1.0f));
    else if (name == "dust")
        m = lit(Color(0.55f, 0.48f, 0.36f, 1.0f));
    else
        m = unlit(Color(1.0f, 0.0f, 1.0f, 1.0f));
    cache[name] = m;
    return m;
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d > 0.99999f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (d < -0.99999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 0, 1), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::normalize(Quat(1.0f + d, glm::cross(a, b)));
}

Quat lookRotation(const Vec3& direction) {
    return fromToRotation(Vec3(0.0f, 0.0f, -1.0f), direction);
}

engine::Object& addBox(engine::Scene& scene, engine::Object& parent, const std::string& name, Vec3 position,
                       Vec3 size, const std::string& materialName, Quat rotation) {
    engine::Object& o = scene.createObject(name, &parent);
    o.setLayer(parent.layer());
    o.local().position = position;
    o.local().rotation = rotation;
    o.local().scale = size;
    o.addComponent<render::MeshRenderer>(unitBox(), material(materialName));
    return o;
}

engine::Object& addCylinder(engine::Scene& scene, engine::Object& parent, const std::string& name,
                            Vec3 position, float radius, float length, const std::string& materialName,
                            bool alongY) {
    engine::Object& o = scene.createObject(name, &parent);
    o.setLayer(parent.layer());
    o.local().position = position;
    o.local().rotation = alongY ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : engine::eulerDegrees(90.0f, 0.0f, 0.0f);
    o.local().scale = Vec3(radius * 2.0f, length, radius * 2.0f);
    o.addComponent<render::MeshRenderer>(unitCylinder(), material(materialName));
    return o;
}

}  // namespace shooter::assets
