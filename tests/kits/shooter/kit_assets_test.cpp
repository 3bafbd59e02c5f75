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

    EXPECT_EQ(shooter::unitBox(a), shooter::unitBox(a));
    EXPECT_EQ(shooter::unitCylinder(a), shooter::unitCylinder(a));
    EXPECT_EQ(shooter::unitSphere(a), shooter::unitSphere(a));
    EXPECT_EQ(shooter::material(a, "tracer"), shooter::material(a, "tracer"));
    EXPECT_NE(shooter::material(a, "tracer"), shooter::material(a, "flash"));

    EXPECT_NE(shooter::unitBox(a), shooter::unitBox(b));
    EXPECT_NE(shooter::unitCylinder(a), shooter::unitCylinder(b));
    EXPECT_NE(shooter::unitSphere(a), shooter::unitSphere(b));
    EXPECT_NE(shooter::material(a, "tracer"), shooter::material(b, "tracer"));

    std::weak_ptr<const engine::render::Mesh> box = shooter::unitBox(a);
    std::weak_ptr<engine::render::Material> tracer = shooter::material(a, "tracer");
    first.reset();
    EXPECT_TRUE(box.expired());
    EXPECT_TRUE(tracer.expired());
    EXPECT_NE(shooter::unitBox(b), nullptr);
}
