#include "game/scenes/soldier_uniforms.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/kit_assets.h"

using namespace ridgeline;

namespace {
// The materials his renderers draw with, and the lamps he carries.
struct Dressed {
    int kitUniform = 0, placeUniform = 0, lamps = 0;
};
Dressed look(engine::Object& soldier, const SoldierUniforms& u) {
    Dressed d;
    std::vector<engine::render::MeshRenderer*> renderers;
    soldier.getComponentsInChildren(renderers, true);
    const auto kit = shooter::material(soldier.scene().engine(), "uniform");
    const auto kitDark = shooter::material(soldier.scene().engine(), "uniformDark");
    for (auto* r : renderers) {
        d.kitUniform += r->sharedMaterial == kit || r->sharedMaterial == kitDark;
        d.placeUniform += r->sharedMaterial == u.uniform || r->sharedMaterial == u.uniformDark;
    }
    std::vector<engine::render::PointLight*> lights;
    soldier.getComponentsInChildren(lights, true);
    for (auto* l : lights) d.lamps += l->object().name() == "LampLight";
    return d;
}
}  // namespace

// Each place's cloth replaces the kit's on every uniform part; at night he also carries one
// lamp, however often he is dressed.
TEST(SoldierUniforms, DressSwapsTheClothAndAddsALampOnlyAtNight) {
    engine::testing::World world;
    struct Case {
        const char* environment;
        bool night;
        int lamps;
    };
    for (const Case c : {Case{"desert", false, 0}, Case{"forest", true, 1}, Case{"nighttown", true, 1}}) {
        SCOPED_TRACE(c.environment);
        shooter::SoldierSetup setup;
        setup.name = c.environment;
        auto& soldier = shooter::buildSoldier(world.scene(), setup).object();
        const SoldierUniforms u = uniformsFor(world.engine(), c.environment, c.night);
        dress(soldier, u);
        dress(soldier, u);
        const Dressed d = look(soldier, u);
        EXPECT_EQ(d.kitUniform, 0);
        EXPECT_GT(d.placeUniform, 8) << "torso, arms, hips and legs";
        EXPECT_EQ(d.lamps, c.lamps);
    }
    // Light on dark at night, dark on light in the desert sun.
    EXPECT_GT(uniformsFor(world.engine(), "forest", true).uniform->color().x,
              uniformsFor(world.engine(), "desert", false).uniform->color().x + 0.3f);
}
