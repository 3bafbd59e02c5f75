/*
 * Lets a camera shake for 600 frames and checks that it moves in x and y but not in z, stays near
 * its starting place and stands still at time scale 0.
 */
#include "game/presentation/camera_shake.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

TEST(CameraShake, StaysWithinReachOfItsRestAndFreezesWhilePaused) {
    engine::testing::World world;
    Object* cam = nullptr;
    world.loadScene([&](Scene& s) {
        cam = &s.createObject("Cam");
        cam->local().position = {1.0f, 2.0f, 3.0f};
        cam->addComponent<CameraShake>();
    });
    float farthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        world.frame();
        const Vec3 offset = cam->worldPosition() - Vec3(1.0f, 2.0f, 3.0f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        farthest = std::max(farthest, glm::length(Vec2(offset.x, offset.y)));
    }
    // The lower bound fails a camera that never shakes; the upper one is 5.25 units.
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LT(farthest, 3.5f * 1.5f);
    world.engine().clock().setTimeScale(0.0f);
    // Taken in mid-shake: a pause must hold this place, not return the camera to rest.
    const Vec3 held = cam->worldPosition();
    world.frames(10);
    EXPECT_EQ(cam->worldPosition(), held);
}
