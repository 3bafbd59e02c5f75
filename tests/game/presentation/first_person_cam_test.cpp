/*
 * Feeds the look axes to the camera and checks its heading and pitch; an axis keeps its value
 * between frames, so each frame turns it further.
 */
#include "game/presentation/first_person_cam.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

TEST(FirstPersonCam, LookAxesTurnRightAndTiltUpWithoutClamping) {
    engine::testing::World world;
    FirstPersonCam* fp = nullptr;
    world.loadScene([&](Scene& s) { fp = &s.createObject("Cam").addComponent<FirstPersonCam>(); });
    world.engine().input().setAxis("Mouse X", 45.0f);  // 2 x 45 = 90 degrees to the right
    world.frame();
    // Without this the camera would turn another 90 degrees in each later frame.
    world.engine().input().setAxis("Mouse X", 0.0f);
    EXPECT_NEAR(glm::length(fp->object().forward() - Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    world.engine().input().setAxis("Mouse Y", 60.0f);  // twice: 240 degrees up, over the top
    world.frames(2);
    // Up is negative: two frames of -120 give -240.
    EXPECT_FLOAT_EQ(fp->pitch, -240.0f);
}
