#include "game/scenes/soldier_uniforms.h"

#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "kits/shooter/kit_assets.h"

namespace ridgeline {

namespace {
engine::render::MaterialPtr camo(engine::Engine& engine, engine::Color c) {
    // The cloth is the kit's; a level may dress its soldiers before the kit has built one.
    shooter::registerTextures(engine);
    auto m = engine::render::Material::lit(c);
    m->setTexture("_MainTex", engine::render::texture(engine, "Camo"));
    return m;
}
}  // namespace

SoldierUniforms uniformsFor(engine::Engine& engine, const std::string& environment, bool night) {
    engine::Color light(0.42f, 0.46f, 0.30f, 1.0f), dark(0.30f, 0.34f, 0.22f, 1.0f);
    if (environment == "desert") {
        light = {0.24f, 0.32f, 0.17f, 1.0f}, dark = {0.17f, 0.22f, 0.12f, 1.0f};
    } else if (environment == "forest") {
        light = {0.66f, 0.55f, 0.38f, 1.0f}, dark = {0.48f, 0.40f, 0.28f, 1.0f};
    } else if (environment == "village") {
        light = {0.32f, 0.36f, 0.46f, 1.0f}, dark = {0.22f, 0.25f, 0.32f, 1.0f};
    } else if (environment == "snow") {
        light = {0.24f, 0.26f, 0.22f, 1.0f}, dark = {0.15f, 0.16f, 0.14f, 1.0f};
    } else if (environment == "nighttown") {
        light = {0.70f, 0.62f, 0.45f, 1.0f}, dark = {0.52f, 0.45f, 0.32f, 1.0f};
    }
    if (night) {
        // Under the moon dark cloth vanishes: a lighter shade of the same.
        auto lift = [](engine::Color c) {
            return engine::Color(c.x * 0.5f + 0.3f, c.y * 0.5f + 0.3f, c.z * 0.5f + 0.28f, 1.0f);
        };
        light = lift(light), dark = lift(dark);
    }
    return {camo(engine, light), camo(engine, dark)};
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
}

}  // namespace ridgeline
