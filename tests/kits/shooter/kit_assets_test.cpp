// The kit's shared meshes and materials belong to one engine: a test world, or a second
// engine in the same process, must never draw with another engine's resources.
#include "kits/shooter/kit_assets.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/testing/world.h"

using namespace shooter;

TEST(KitAssets, SharedWithinAnEngineAndGoneWithIt) {
    auto first = std::make_unique<engine::testing::World>();
    engine::testing::World second;
    engine::Engine& a = first->engine();
    engine::Engine& b = second.engine();

    EXPECT_EQ(assets::unitBox(a), assets::unitBox(a));
    EXPECT_EQ(assets::unitCylinder(a), assets::unitCylinder(a));
    EXPECT_EQ(assets::unitSphere(a), assets::unitSphere(a));
    EXPECT_EQ(assets::material(a, "tracer"), assets::material(a, "tracer"));
    EXPECT_NE(assets::material(a, "tracer"), assets::material(a, "flash"));

    EXPECT_NE(assets::unitBox(a), assets::unitBox(b));
    EXPECT_NE(assets::unitCylinder(a), assets::unitCylinder(b));
    EXPECT_NE(assets::unitSphere(a), assets::unitSphere(b));
    EXPECT_NE(assets::material(a, "tracer"), assets::material(b, "tracer"));

    std::weak_ptr<const engine::render::Mesh> box = assets::unitBox(a);
    std::weak_ptr<engine::render::Material> tracer = assets::material(a, "tracer");
    first.reset();
    EXPECT_TRUE(box.expired());
    EXPECT_TRUE(tracer.expired());
    EXPECT_NE(assets::unitBox(b), nullptr);
}
