#include "game/presentation/improvised_occlusion_culling.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/world.h"

using namespace engine;
using ridgeline::ImprovisedOcclusionCulling;

namespace {

// A camera at the origin looking along -Z, optionally facing a wall that fills its view.
struct OcclusionScene {
    engine::testing::World world;
    render::Camera* camera = nullptr;
    ImprovisedOcclusionCulling* culling = nullptr;

    // A wall across the view at `distance`; `drawn` gives it a mesh, otherwise it is only a
    // collider like the arena's bounds.
    static void addWall(Scene& s, float distance, bool drawn) {
        Object& wall = s.createObject(drawn ? "Wall" : "Bound");
        wall.local().position = {0.0f, 0.0f, -distance - 0.5f};
        wall.addComponent<physics::BoxCollider>(Vec3(400.0f, 400.0f, 1.0f));
        if (drawn)
            wall.addComponent<render::MeshRenderer>(render::Mesh::box(),
                                                    std::make_shared<render::Material>("lit"));
    }

    explicit OcclusionScene(float wallDistance = 0.0f, int minDistance = 20, float nearClip = 0.3f,
                            float boundDistance = 0.0f) {
        world.loadScene([&](Scene& s) {
            if (wallDistance > 0.0f) addWall(s, wallDistance, true);
            if (boundDistance > 0.0f) addWall(s, boundDistance, false);
            Object& o = s.createObject("Camera");
            camera = &o.addComponent<render::Camera>();
            camera->nearClip = nearClip;
            culling = &o.addComponent<ImprovisedOcclusionCulling>();
            culling->minDistance = minDistance;
        });
    }
    // The far plane after each of `n` frames.
    std::vector<int> farPlanes(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            world.frame();
            out.push_back(static_cast<int>(camera->farClip));
        }
        return out;
    }
};

}  // namespace

TEST(ImprovisedOcclusionCulling, DefaultGridsScanTopRowFirstDensestInTheMiddle) {
    const auto y = ImprovisedOcclusionCulling::defaultRayGridY();
    const auto x = ImprovisedOcclusionCulling::defaultRayGridX();
    ASSERT_EQ(y.size(), 23u);
    ASSERT_EQ(x.size(), 31u);
    EXPECT_FLOAT_EQ(y.front(), 1.0f);
    EXPECT_FLOAT_EQ(y[1], 0.60f);
    EXPECT_FLOAT_EQ(y[21], 0.40f);
    EXPECT_FLOAT_EQ(y.back(), 0.0f);
    EXPECT_FLOAT_EQ(x[15], 0.50f);
}

TEST(ImprovisedOcclusionCulling, OpenViewAlternatesBetween200And184) {
    OcclusionScene s;
    s.world.frame();
    // The first ray (threshold 110) misses and extends the plane at once, and the next
    // scan (threshold 210) casts its first row in the same frame.
    EXPECT_EQ(s.camera->farClip, 200.0f);
    EXPECT_EQ(s.culling->raysCast(), 1 + 31);
    long long before = s.culling->raysCast();
    s.world.frames(22);
    EXPECT_EQ(s.culling->raysCast() - before, 22 * 31);
    EXPECT_EQ(s.camera->farClip, 200.0f);
    // The scan ends empty and lowers the plane to 184; the next scan's first ray
    // (threshold 194) sets it back to 200 in the same frame, then one more row follows.
    s.culling->rateOfReceding = 16;
    before = s.culling->raysCast();
    s.world.frame();
    EXPECT_EQ(s.culling->raysCast() - before, 1 + 31);
    EXPECT_EQ(s.camera->farClip, 200.0f);

    // With a receding step that leaves the plane beyond 190, the miss no longer reaches
    // the threshold: the plane stays down for a whole scan.
    s.culling->rateOfReceding = 5;
    s.world.frames(23);
    EXPECT_EQ(s.camera->farClip, 195.0f);
}

TEST(ImprovisedOcclusionCulling, WallRecedesSixteenPerScanDownToTheMinimumAndCastsOneRowPerFrame) {
    OcclusionScene s(5.3f);  // 5 units beyond the near plane
    s.world.frame();
    EXPECT_EQ(s.culling->raysCast(), 31);  // one row in the first frame
    EXPECT_EQ(s.culling->CastOcclusionRay(0.5f, 0.5f), 15);
    std::vector<int> afterEachScan;
    for (int scan = 0; scan < 7; ++scan) {
        s.world.frames(23);
        afterEachScan.push_back(static_cast<int>(s.camera->farClip));
    }
    EXPECT_EQ(afterEachScan, (std::vector<int>{84, 68, 52, 36, 20, 20, 20}));
}

TEST(ImprovisedOcclusionCulling, FarPlaneNeverFallsBelowTheNearPlane) {
    // A minimum of 0 and a near plane at 2: receding stops just beyond the near plane.
    OcclusionScene s(3.0f, 0, 2.0f);
    s.world.frames(23 * 10);
    EXPECT_GT(s.camera->farClip, s.camera->nearClip);
}

TEST(ImprovisedOcclusionCulling, EmptyGridWaitsAFramePerScanInsteadOfSpinning) {
    OcclusionScene s(5.0f);
    s.culling->rayGridY.clear();
    s.world.frames(3);  // would never return if a scan took no frame
    EXPECT_EQ(s.culling->raysCast(), 0);
    EXPECT_LT(s.camera->farClip, 100.0f);
}

TEST(ImprovisedOcclusionCulling, InvisibleWallsHideNothing) {
    // Facing the arena's edge: an invisible bound at 10, the drawn hills at 60 behind it.
    OcclusionScene s(60.0f, 20, 0.3f, 10.0f);
    s.world.frame();
    // (Distances count from the near plane, 0.3 in front of the camera.)
    EXPECT_EQ(s.culling->CastOcclusionRay(0.5f, 0.5f), 69) << "the ray passes the bound";
    s.world.frames(23 * 8);
    EXPECT_GE(s.camera->farClip, 60.0f) << "the far plane stays beyond the bound, out to the hills";

    // A drawn wall at the bound's place still hides what is behind it, and so does a wall
    // whose mesh is on a child object (as a tree's is).
    OcclusionScene drawn(10.0f);
    drawn.world.frame();
    EXPECT_EQ(drawn.culling->CastOcclusionRay(0.5f, 0.5f), 19);
    OcclusionScene nested(0.0f);
    nested.world.loadScene([&](Scene& sc) {
        Object& wall = sc.createObject("Tree");
        wall.local().position = {0.0f, 0.0f, -30.5f};
        wall.addComponent<physics::BoxCollider>(Vec3(400.0f, 400.0f, 1.0f));
        Object& crown = sc.createObject("Crown", &wall);
        crown.addComponent<render::MeshRenderer>(render::Mesh::box(),
                                                 std::make_shared<render::Material>("lit"));
        Object& o = sc.createObject("Camera");
        nested.camera = &o.addComponent<render::Camera>();
        nested.culling = &o.addComponent<ImprovisedOcclusionCulling>();
    });
    nested.world.frame();
    EXPECT_EQ(nested.culling->CastOcclusionRay(0.5f, 0.5f), 39);
}
