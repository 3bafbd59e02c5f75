/*
 * Builds the primitive meshes, named materials and camouflage texture that the kit's models are
 * assembled from, and hangs finished boxes and cylinders under a parent object. Mesh and material
 * requests go through one cache in the engine's services, and creating that cache registers the
 * texture first, so a material that needs the cloth can find it. The shapes are unit-sized and
 * take their dimensions from the object's scale, which lets parts of different sizes share one
 * mesh. The rotation helpers turn one direction onto another.
 */
#include "kits/shooter/kit_assets.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace shooter {

using engine::Color;
using engine::Quat;
using engine::Vec3;
namespace render = engine::render;

namespace {

// Meshes and materials hold the renderer's resources, so they live as long as the engine
// that drew them and no longer: a second engine in the same process (every test world)
// starts with its own.
struct AssetCache {
    // Each stays null until its unit function is first called; that null is what tells the
    // function to build the mesh.
    render::MeshPtr box, cylinder, sphere;
    // Keyed by the exact name given to material().
    std::map<std::string, render::MaterialPtr> materials;
};

// Three-tone camouflage blotches, as shades of white: the material's colour is the cloth's
// colour and the texture only breaks it up. (Coloured blotches multiplied by the uniform's
// colour left every soldier at a third of it, a dark blob in every place.)
std::shared_ptr<render::Texture> camo() {
    constexpr int size = 128;
    constexpr std::uint32_t seed = 5u;
    const Color olive(0.92f, 0.94f, 0.88f, 1.0f), shade(0.74f, 0.76f, 0.70f, 1.0f),
        sand(1.0f, 0.98f, 0.93f, 1.0f);
    auto t = std::make_shared<render::Texture>("Camo", size, size);
    // The second field gets its own seed, so its blotches do not follow the outlines of the first.
    const render::FractalNoise large(size, seed, 3.0f), small(size, seed + 101u, 5.0f);
    // The large field is tested first and wins: 0.60 there gives shade even where the small field
    // reads 0.70. Sand appears only where the large field is at most 0.55, and olive fills the
    // rest.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, large.at(x, y) > 0.55f ? shade : (small.at(x, y) > 0.56f ? sand : olive));
    return t;
}

AssetCache& cacheOf(engine::Engine& engine) {
    if (auto* cache = engine.services().get<AssetCache>()) return *cache;
    registerTextures(engine);
    auto cache = std::make_shared<AssetCache>();
    // Taken before the pointer is moved away. Moving a shared_ptr leaves the object where it is,
    // so the reference stays good while the services hold the cache.
    AssetCache& ref = *cache;
    engine.services().set<AssetCache>(std::move(cache));
    return ref;
}

}  // namespace

void registerTextures(engine::Engine& engine) {
    // Passes the drawing function itself, not a finished texture.
    render::TextureLibrary::of(engine).define("Camo", camo);
}

render::MeshPtr unitBox(engine::Engine& engine) {
    // A reference into the cache, not a copy, so the assignment below keeps the mesh for later
    // callers.
    render::MeshPtr& mesh = cacheOf(engine).box;
    if (!mesh) mesh = render::Mesh::box(Vec3(1.0f));
    return mesh;
}

render::MeshPtr unitCylinder(engine::Engine& engine) {
    render::MeshPtr& mesh = cacheOf(engine).cylinder;
    // Diameter and length are both 1, so a scale reads directly as the full size; addCylinder
    // depends on this.
    if (!mesh) mesh = render::Mesh::cylinder(0.5f, 1.0f, 14);
    return mesh;
}

render::MeshPtr unitSphere(engine::Engine& engine) {
    render::MeshPtr& mesh = cacheOf(engine).sphere;
    if (!mesh) mesh = render::Mesh::sphere(0.5f, 14, 10);
    return mesh;
}

// Callers with the same name share one material, so changing a returned one would change
// everything drawn with that name.
render::MaterialPtr material(engine::Engine& engine, const std::string& name) {
    auto& cache = cacheOf(engine).materials;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto lit = [](Color c) { return render::Material::lit(c); };
    auto unlit = [](Color c) { return render::Material::unlit(c); };
    // A lambda, so the texture is fetched only for the two uniforms. The cacheOf call above has
    // already registered it by then.
    auto cloth = [&engine] { return render::texture(engine, "Camo"); };
    render::MaterialPtr m;
    if (name == "uniform") {
        m = lit(Color(0.42f, 0.46f, 0.30f, 1.0f));
        m->setTexture("_MainTex", cloth());
    } else if (name == "uniformDark") {
        m = lit(Color(0.30f, 0.34f, 0.22f, 1.0f));
        m->setTexture("_MainTex", cloth());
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
    // Unknown names are stored too, so a misspelt name reuses one magenta material.
    cache[name] = m;
    return m;
}

// Gives the shortest turn between the two directions. Lengths do not matter, but neither vector
// may be zero, since it could not be normalised.
Quat fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d > 0.99999f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Nearly opposite directions make both 1 + d and the cross product vanish, leaving the last
    // formula nothing to normalise. Here a half turn about an axis perpendicular to a does the
    // job.
    if (d < -0.99999f) {
        Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
        // The first cross product vanishes when a lies along X; Z is then certain to be
        // perpendicular enough.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vec3(0, 0, 1), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // The scalar 1 + dot with the cross product is the wanted quaternion up to its length. From X
    // to Y that is 1 and (0, 0, 1), normalised to 90 degrees about Z.
    return glm::normalize(Quat(1.0f + d, glm::cross(a, b)));
}

Quat lookRotation(const Vec3& direction) {
    // No up vector is involved, so roll is whatever the shortest turn leaves.
    return fromToRotation(Vec3(0.0f, 0.0f, -1.0f), direction);
}

engine::Object& addBox(engine::Scene& scene, engine::Object& parent, const std::string& name, Vec3 position,
                       Vec3 size, const std::string& materialName, Quat rotation) {
    engine::Object& o = scene.createObject(name, &parent);
    o.setLayer(parent.layer());
    o.local().position = position;
    o.local().rotation = rotation;
    o.local().scale = size;
    o.addComponent<render::MeshRenderer>(unitBox(scene.engine()), material(scene.engine(), materialName));
    return o;
}

engine::Object& addCylinder(engine::Scene& scene, engine::Object& parent, const std::string& name,
                            Vec3 position, float radius, float length, const std::string& materialName,
                            bool alongY) {
    engine::Object& o = scene.createObject(name, &parent);
    o.setLayer(parent.layer());
    o.local().position = position;
    // The mesh stands along Y; a quarter turn about X lays it along Z.
    o.local().rotation = alongY ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : engine::eulerDegrees(90.0f, 0.0f, 0.0f);
    // Scale acts in the mesh's own axes, before the rotation, so the length belongs on Y in both
    // orientations. A radius of 0.02 becomes 0.04 across.
    o.local().scale = Vec3(radius * 2.0f, length, radius * 2.0f);
    o.addComponent<render::MeshRenderer>(unitCylinder(scene.engine()),
                                         material(scene.engine(), materialName));
    return o;
}

}  // namespace shooter
