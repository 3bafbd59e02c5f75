/*
 * Starts with separate player and interface cameras and checks that one frame moves the main tag
 * from the first to the second.
 */
#include "game/presentation/camera_switch.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace ridgeline;

TEST(CameraSwitch, InterfaceCameraBecomesTheMainCamera) {
    engine::testing::World world;
    Object *player = nullptr, *ui = nullptr;
    world.loadScene([&](Scene& s) {
        player = &s.createObject("PlayerCam");
        player->setTag("MainCamera");
        ui = &s.createObject("UiCam");
        ui->setTag("UICam");
        s.createObject("Switch").addComponent<CameraSwitch>();
    });
    world.frame();
    // The player's camera must give up the tag, or a lookup by tag would have two candidates.
    EXPECT_EQ(player->tag(), "Stone");
    EXPECT_EQ(world.scene().findObjectWithTag("MainCamera"), ui);
}
