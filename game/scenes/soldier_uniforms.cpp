#include "game/scenes/soldier_uniforms.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "kits/shooter/kit_assets.h"
#include "kits/shooter/soldier_body.h"

namespace ridgeline {

namespace {

// Cloth that multiplies the place's colour by little: three near-white tones in blotches, so
// the camouflage shows up close and the uniform keeps the value the place chose for it.
std::shared_ptr<engine::render::Texture> cloth() {
    constexpr int size = 128;
    constexpr std::uint32_t seed = 11u;
    const engine::Color base(0.94f, 0.94f, 0.92f, 1.0f), shade(0.80f, 0.82f, 0.78f, 1.0f),
        light(1.0f, 0.98f, 0.94f, 1.0f);
    // Painted on first use, so the renderer may drop the pixels once it has its own copy.
    return std::make_shared<engine::render::Texture>(
        "SoldierCloth", size, size, [=](engine::render::Texture& t) {
            const engine::render::FractalNoise large(size, seed, 3.0f), small(size, seed + 57u, 5.0f);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    t.setPixel(x, y,
                               large.at(x, y) > 0.56f ? shade : (small.at(x, y) > 0.58f ? light : base));
        });
}

engine::render::MaterialPtr uniformMaterial(engine::Engine& engine, engine::Color c) {
    auto& library = engine::render::TextureLibrary::of(engine);
    if (!library.has("SoldierCloth")) library.define("SoldierCloth", cloth);
    auto m = engine::render::Material::lit(c);
    m->setTexture("_MainTex", engine::render::texture(engine, "SoldierCloth"));
    return m;
}

engine::Object* findBone(engine::Object& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (engine::Object* child : o.children())
        if (engine::Object* found = findBone(*child, name)) return found;
    return nullptr;
}

}  // namespace

SoldierUniforms uniformsFor(engine::Engine& engine, const std::string& environment, bool night) {
    // The lit front's colours from the art direction; the trousers a step darker.
    engine::Color light(0.42f, 0.46f, 0.30f, 1.0f);
    if (environment == "desert")
        light = {0.20f, 0.26f, 0.15f, 1.0f};
    else if (environment == "forest")
        // Dark on the mid green: light khaki only lit his sleeves, under a dark vest, helmet and
        // rifle, and read as a mid on a mid.
        light = {0.12f, 0.12f, 0.09f, 1.0f};
    else if (environment == "village")
        light = {0.20f, 0.22f, 0.30f, 1.0f};
    else if (environment == "snow")
        light = {0.20f, 0.22f, 0.20f, 1.0f};
    else if (environment == "nighttown")
        light = {0.80f, 0.74f, 0.58f, 1.0f};
    // Under the moon dark cloth vanishes: light stone, light on dark.
    if (night && environment != "nighttown") light = {0.72f, 0.70f, 0.62f, 1.0f};
    const engine::Color dark(light.x * 0.78f, light.y * 0.78f, light.z * 0.78f, 1.0f);
    SoldierUniforms u{uniformMaterial(engine, light), uniformMaterial(engine, dark)};
    u.lamp = night;
    return u;
}

void dress(engine::Object& soldier, const SoldierUniforms& uniforms) {
    const auto kitUniform = shooter::material(soldier.scene().engine(), "uniform");
    const auto kitDark = shooter::material(soldier.scene().engine(), "uniformDark");
    std::vector<engine::render::MeshRenderer*> renderers;
    soldier.getComponentsInChildren(renderers, true);
    for (auto* r : renderers) {
        if (r->sharedMaterial == kitUniform && uniforms.uniform) r->sharedMaterial = uniforms.uniform;
        if (r->sharedMaterial == kitDark && uniforms.uniformDark) r->sharedMaterial = uniforms.uniformDark;
    }
    if (uniforms.lamp)
        if (engine::Object* torso = findBone(soldier, "Torso"); torso && !torso->findChild("Lamp"))
            shooter::addSoldierLamp(soldier.scene(), *torso);
}

}  // namespace ridgeline
