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

// One grid over everything, the default tiles, and tiles small enough that their seams run
// through the house and across every path: each must give the same answers.
navigation::NavSettings tiled(float tileSize) {
    navigation::NavSettings s;
    s.tileSize = tileSize;
    return s;
}
const float tileSizes[] = {0.0f, navigation::NavSettings{}.tileSize, 7.0f};

bool insideHouse(Vec3 p, float margin) {
    return std::fabs(p.x) < 3.0f + margin && std::fabs(p.z) < 3.0f + margin;
}

}  // namespace

TEST(NavMesh, PathsGoRoundABuildingAndKeepTheAgentsRadiusFromIt) {
    for (float tileSize : tileSizes) {
        SCOPED_TRACE(tileSize);
        Field f;
        auto report = f.nav().build(tiled(tileSize));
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
}

TEST(NavMesh, TheGroundInsideABuildingAndItsRoofAreNotWalkable) {
    for (float tileSize : tileSizes) {
        SCOPED_TRACE(tileSize);
        Field f;
        ASSERT_TRUE(f.nav().build(tiled(tileSize)).ok);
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

// A 60 m strip cut by a wall with one gap, in 6 m tiles: the walk crosses a dozen seams
// and the field is one island although no tile holds more than a sliver of it.
TEST(NavMesh, TilesJoinAtTheirSeamsIntoOneIslandAndOnePath) {
    engine::testing::World world;
    Scene& s = world.scene();
    box(s, {0, -0.5f, 0}, {60, 1, 12});
    box(s, {0, 1, -3.5f}, {1, 2, 5});  // the wall, leaving a gap from z = -1 to z = 1
    box(s, {0, 1, 3.5f}, {1, 2, 5});
    box(s, {12, 1, 0}, {4, 2, 4});  // a crate whose top lies across four tiles
    NavMesh& nav = NavMesh::of(s);
    navigation::NavSettings settings = tiled(6.0f);
    settings.boundsMin = {-30, 0, -6};
    settings.boundsMax = {30, 0, 6};
    auto report = nav.build(settings);
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(report.tiles, 20);

    std::vector<Vec3> corners;
    ASSERT_TRUE(nav.findPath({-25, 0, 4}, {25, 0, 4}, corners));
    EXPECT_NEAR(corners.back().x, 25.0f, 0.3f);
    bool throughGap = false;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vec3 a = corners[i], b = corners[i + 1];
        if ((a.x < 0) == (b.x < 0)) continue;
        const float z = a.z + (b.z - a.z) * (0.0f - a.x) / (b.x - a.x);
        throughGap = std::fabs(z) < 1.0f;
    }
    EXPECT_TRUE(throughGap) << "the only way past the wall";
    EXPECT_TRUE(nav.reachable({-25, 0, -4}, {25, 0, -4}));
    EXPECT_FALSE(nav.reachable({-25, 0, 0}, {12, 2, 0})) << "the crate top is an island of its own";

    // Tile seams lie every 6 m from the area's corner: x = -24, -18, ... and z = 0.
    Vec3 on;
    for (Vec3 p : {Vec3(-18, 0, 0), Vec3(-12, 0, 3), Vec3(18, 0, 0)}) {
        ASSERT_TRUE(nav.nearestPoint(p, on, 0.5f)) << p.x << ", " << p.z;
        EXPECT_LT(glm::length(Vec2(on.x - p.x, on.z - p.z)), 0.05f) << p.x << ", " << p.z;
    }
    EXPECT_TRUE(nav.straightWalk({-18, 0, 0}, {-6, 0, 0})) << "along a seam";
    const Vec3 end = nav.moveAlongSurface({-18, 0, -3}, {-6, 0, -3});
    EXPECT_NEAR(end.x, -6.0f, 0.05f);
    EXPECT_NEAR(end.z, -3.0f, 0.05f);
}

TEST(NavMesh, TheSameAreaTiledAndWholeCoversTheSameGround) {
    // Sampled over the field, the points a character can stand on agree whichever way the
    // mesh was cut.
    Field whole, cut;
    ASSERT_TRUE(whole.nav().build(tiled(0.0f)).ok);
    ASSERT_TRUE(cut.nav().build(tiled(7.0f)).ok);
    // Detour's nearest point may lie outside the box it searched, so only points standing
    // on the ground (the house's footprint is off it) are compared.
    auto standsOn = [](NavMesh& nav, Vec3 p) {
        Vec3 on;
        return nav.nearestPoint(p, on, 0.5f) && glm::length(Vec2(on.x - p.x, on.z - p.z)) < 0.05f;
    };
    int standing = 0;
    for (float z = -19.0f; z <= 19.0f; z += 1.3f)
        for (float x = -19.0f; x <= 19.0f; x += 1.3f) {
            const bool onWhole = standsOn(whole.nav(), {x, 0, z});
            EXPECT_EQ(onWhole, standsOn(cut.nav(), {x, 0, z})) << x << ", " << z;
            standing += onWhole;
        }
    EXPECT_GT(standing, 0);
}
