// The kit's shared meshes, materials and textures belong to one engine: a test world, or a
// second engine in the same process, must never draw with another engine's resources.
#include "kits/shooter/kit_assets.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "fixture.h"

using namespace shooter;

// Two worlds are alive at once so that their engines can be compared. The first sits in a
// unique_ptr because it has to be destroyed halfway through, while the second lives on.
TEST(KitAssets, SharedWithinAnEngineAndGoneWithIt) {
    auto first = std::make_unique<engine::testing::World>();
    engine::testing::World second;
    engine::Engine& a = first->engine();
    engine::Engine& b = second.engine();

    EXPECT_EQ(shooter::unitBox(a), shooter::unitBox(a));
    EXPECT_EQ(shooter::unitCylinder(a), shooter::unitCylinder(a));
    EXPECT_EQ(shooter::unitSphere(a), shooter::unitSphere(a));
    EXPECT_EQ(shooter::material(a, "tracer"), shooter::material(a, "tracer"));
    EXPECT_NE(shooter::material(a, "tracer"), shooter::material(a, "flash"));

    EXPECT_NE(shooter::unitBox(a), shooter::unitBox(b));
    EXPECT_NE(shooter::unitCylinder(a), shooter::unitCylinder(b));
    EXPECT_NE(shooter::unitSphere(a), shooter::unitSphere(b));
    EXPECT_NE(shooter::material(a, "tracer"), shooter::material(b, "tracer"));

    // Weak pointers watch the resources without owning them: a shared_ptr held here would keep the
    // mesh and material alive and expired() could not turn true. After the reset the reference a
    // dangles, so only b may be used.
    std::weak_ptr<const engine::render::Mesh> box = shooter::unitBox(a);
    std::weak_ptr<engine::render::Material> tracer = shooter::material(a, "tracer");
    first.reset();
    EXPECT_TRUE(box.expired());
    EXPECT_TRUE(tracer.expired());
    EXPECT_NE(shooter::unitBox(b), nullptr);
}

TEST(KitAssets, ASoldierIsDressedInTheKitsCamoWithoutTheGameSettingItUp) {
    engine::testing::World world;
    auto& library = engine::render::TextureLibrary::of(world.engine());
    // Asked before any soldier exists, so the texture found later must have come with the scene
    // that builds him.
    EXPECT_FALSE(library.has("Camo"));
    world.loadScene([](engine::Scene& s) {
        buildSoldier(s, fixture::soldier("Enemy", {0.0f, 0.0f, -10.0f}));
    });

    ASSERT_TRUE(library.has("Camo"));
    const auto camo = library.get("Camo");
    EXPECT_EQ(camo->name(), "Camo");
    EXPECT_NE(camo, library.fallback());
    for (const char* cloth : {"uniform", "uniformDark"}) {
        const auto material = shooter::material(world.engine(), cloth);
        EXPECT_EQ(material->getTexture("_MainTex"), camo) << cloth;
    }
    // Counts renderers that share the camo texture; one is enough, so the body may be split into
    // meshes freely. A renderer without a material is skipped.
    int dressed = 0;
    for (auto* r : world.scene().findAll<engine::render::MeshRenderer>())
        if (r->sharedMaterial && r->sharedMaterial->getTexture("_MainTex") == camo) ++dressed;
    EXPECT_GT(dressed, 0);
    // find returns npos when the text is absent, so a single missing-texture message fails the
    // test and is printed.
    for (const auto& line : world.engine().log().lines())
        EXPECT_EQ(line.find("no texture"), std::string::npos) << line;

    // The kit registering again (another soldier, a scene that dresses its own) keeps the one texture.
    shooter::registerTextures(world.engine());
    EXPECT_EQ(library.get("Camo"), camo);
}
