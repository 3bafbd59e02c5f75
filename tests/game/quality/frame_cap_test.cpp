/*
 * Starts two components that both set the frame rate and checks which value remains.
 */
#include "game/quality/frame_cap.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "game/quality/target_frame.h"

using namespace engine;
using namespace ridgeline;

TEST(FrameCap, LastStartStepWins) {
    engine::testing::World world;
    world.loadScene([](Scene& s) {
        // Cap is created before Target, so its 60 is overwritten by 30.
        s.createObject("Cap").addComponent<FrameCap>().frameRate = 60;
        s.createObject("Target").addComponent<TargetFrame>().rate = 30;
    });
    // A nonzero count beforehand shows that starting clears it.
    world.engine().clock().setVSyncCount(1);
    world.frame();
    EXPECT_EQ(world.engine().clock().targetFrameRate(), 30);
    EXPECT_EQ(world.engine().clock().vSyncCount(), 0);
}
