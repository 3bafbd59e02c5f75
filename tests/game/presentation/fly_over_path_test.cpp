#include "game/presentation/fly_over_path.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "game/presentation/first_person_cam.h"
#include "game/presentation/fly_over_cam_script.h"
#include "game/quality/auto_quality.h"
#include "services/quality/quality.h"

using namespace engine;
using namespace ridgeline;

// The cut scene's flight: the battle waits, the quality adjuster is off while the camera
// flies and on again when it lands, and only then do the objective and free look appear.
TEST(FlyOverPath, HoldsTheBattleSwitchesTheAdjusterAndLandsOnTheObjective) {
    engine::testing::World world;
    auto fake = std::make_shared<services::quality::FakeQualityAdjuster>();
    world.engine().services().set<services::quality::QualityAdjuster>(fake);
    FlyOverPath* path = nullptr;
    Object* reveal = nullptr;
    world.loadScene([&](Scene& s) {
        Object& manager = s.createObject("SettingsManager");
        manager.addComponent<AutoQuality>().adjustOnStart = true;
        reveal = &s.createObject("Objective");
        Object& cam = s.createObject("FlyOverCam");
        path = &cam.addComponent<FlyOverPath>();
        path->points = {{0, 40, 100}, {20, 20, 40}, {0, 2, 10}};
        path->lookAt = {0, 0, -20};
        path->seconds = 2.0f;
        path->reveal = reveal;
        cam.addComponent<FlyOverCamScript>().settingsManager = &manager;
        cam.addComponent<FirstPersonCam>().setEnabled(false);
    });
    world.frames(2);
    EXPECT_EQ(world.engine().clock().timeScale(), 0.0f);
    EXPECT_FALSE(fake->on);
    EXPECT_FALSE(reveal->activeSelf());
    EXPECT_NEAR(glm::length(path->object().worldPosition() - Vec3(0, 40, 100)), 0.0f, 0.5f);

    world.advance(1.0);  // real time: the flight goes on although the battle is paused
    EXPECT_GT(path->progress(), 0.4f);
    EXPECT_FALSE(path->finished());

    world.advance(1.1);
    EXPECT_TRUE(path->finished());
    EXPECT_TRUE(reveal->activeSelf());
    EXPECT_NEAR(glm::length(path->object().worldPosition() - Vec3(0, 2, 10)), 0.0f, 1e-3f);
    EXPECT_TRUE(fake->on);
    auto* look = path->object().getComponent<FirstPersonCam>();
    EXPECT_TRUE(look->isEnabled());
    world.frame();
    // Free look takes over from where the flight ended, without a jump.
    EXPECT_NEAR(glm::length(path->object().forward() - glm::normalize(Vec3(0, -2, -30))), 0.0f, 1e-3f);
}
