#include "engine/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/testing/world.h"

using namespace engine;
using engine::navigation::NavMesh;

namespace {

Object& box(Scene& s, Vec3 at, Vec3 size, float yaw = 0.0f, int layer = 0) {
    Object& o = s.createObject("Box");
    o.local().position = at;
    o.local().rotation = eulerDegrees(0.0f, yaw, 0.0f);
    o.setLayer(layer);
    o.addComponent<physics::BoxCollider>(size);
    return o;
}

// A 40 m field with a 6 x 4 x 6 m house in the middle, standing on the field's surface
// (y = 0), the way a battle's buildings do.
struct Field {
    engine::testing::World world;
    Scene& s = world.scene();
    Field() {
        box(s, {0, -0.5f, 0}, {40, 1, 40});
        box(s, {0, 1.7f, 0}, {6, 4, 6});  // sunk 0.3 m into the ground
    }
    NavMesh& nav() { return NavMesh::of(s); }
};

bool insideHouse(Vec3 p, float margin) {
    return std::fabs(p.x) < 3.0f + margin && std::fabs(p.z) < 3.0f + margin;
}

}  // namespace

TEST(NavMesh, PathsGoRoundABuildingAndKeepTheAgentsRadiusFromIt) {
    Field f;
    auto report = f.nav().build();
    ASSERT_TRUE(report.ok);
    EXPECT_GT(report.polygons, 0);
    std::vector<Vec3> corners;
    ASSERT_TRUE(f.nav().findPath({-10, 0, 0}, {10, 0, 0}, corners));
    ASSERT_GE(corners.size(), 3u) << "a straight line would cross the house";
    EXPECT_NEAR(corners.back().x, 10.0f, 0.3f);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            Vec3 p = glm::mix(corners[i], corners[i + 1], t);
            EXPECT_FALSE(insideHouse(p, 0.3f)) << p.x << ", " << p.z;
            EXPECT_NEAR(p.y, 0.0f, 0.35f) << "the path stays on the field, not the roof";
        }
    EXPECT_FALSE(f.nav().straightWalk({-10, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(f.nav().straightWalk({-10, 0, 8}, {10, 0, 8}));
}

TEST(NavMesh, TheGroundInsideABuildingAndItsRoofAreNotWalkable) {
    Field f;
    ASSERT_TRUE(f.nav().build().ok);
    // From the middle of the house the nearest walkable point is outside its walls, on the
    // field: not the floor under the roof, and not the roof (an island no one reaches).
    Vec3 on;
    ASSERT_TRUE(f.nav().nearestPoint({0.5f, 0.0f, 0.2f}, on, 12.0f));
    EXPECT_FALSE(insideHouse(on, 0.2f)) << on.x << ", " << on.z;
    EXPECT_NEAR(on.y, 0.0f, 0.35f);
    EXPECT_FALSE(f.nav().reachable({-10, 0, 0}, {0, 3.7f, 0}));
    // A walk aimed through the wall ends on the mesh's edge, outside the house.
    for (Vec3 target : {Vec3(-2, 0, 0), Vec3(0, 0, 0), Vec3(1, 0, -1)}) {
        Vec3 end = f.nav().moveAlongSurface({-10, 0, 0}, target);
        EXPECT_FALSE(insideHouse(end, 0.3f)) << end.x << ", " << end.z;
    }
}

TEST(NavMesh, RotatedCrateAndTreeTrunkAreObstaclesAndOtherLayersAreNot) {
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, {0, -0.5f, 0}, {30, 1, 30});
    box(s, {5, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, 45.0f);
    Object& tree = s.createObject("Tree");
    tree.local().position = {-5, 0, 0};
    tree.addComponent<physics::CapsuleCollider>(0.3f, 4.0f, Vec3(0, 2, 0));
    box(s, {0, 1, 5}, {2, 2, 2}, 0.0f, 11);  // a body part, say: not level geometry
    navigation::NavSettings settings;
    settings.layers = physics::layerBit(0);
    ASSERT_TRUE(NavMesh::of(s).build(settings).ok);
    Vec3 on;
    ASSERT_TRUE(NavMesh::of(s).nearestPoint({5, 0, 0}, on, 3.0f));
    EXPECT_GT(glm::length(Vec2(on.x - 5, on.z)), 0.8f + 0.3f) << "crate (half diagonal 0.85 m) plus radius";
    ASSERT_TRUE(NavMesh::of(s).nearestPoint({-5, 0, 0}, on, 3.0f));
    EXPECT_GT(glm::length(Vec2(on.x + 5, on.z)), 0.3f + 0.3f);
    ASSERT_TRUE(NavMesh::of(s).nearestPoint({0, 0, 5}, on, 3.0f));
    EXPECT_LT(glm::length(Vec2(on.x, on.z - 5)), 0.2f) << "the other layer's box is ignored";
}

TEST(NavMesh, AnEmptySceneBuildsNothingAndEveryQueryFails) {
    engine::testing::World world;
    NavMesh& nav = NavMesh::of(world.scene());
    EXPECT_FALSE(nav.build().ok);
    EXPECT_FALSE(nav.ready());
    Vec3 on;
    std::vector<Vec3> corners;
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}, on));
    EXPECT_FALSE(nav.findPath({0, 0, 0}, {1, 0, 1}, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_EQ(nav.moveAlongSurface({1, 2, 3}, {4, 5, 6}), Vec3(1, 2, 3));
}
