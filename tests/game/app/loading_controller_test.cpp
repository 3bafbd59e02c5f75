/*
 * Checks that the loading screen's three-second wait stands still at time scale 0 and runs in full
 * afterwards.
 */
#include "game/app/loading_controller.h"

#include <gtest/gtest.h>

#include "game/app/level_controller.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

TEST(LoadingController, WaitsInGameTimeSoAStoppedClockHoldsTheLoadingScreen) {
    MenuWorld m;
    m.open();
    m.click("MainMenuUI.OnPlay");
    m.click(LevelController::handlerName(1));
    m.world.engine().clock().setTimeScale(0.0f);
    m.world.advance(5.0);
    EXPECT_EQ(m.world.sceneIndex(), 1);
    m.world.engine().clock().setTimeScale(1.0f);
    // Just over three seconds, as nothing was counted while stopped.
    m.world.advance(3.1);
    EXPECT_EQ(m.world.sceneIndex(), 2);
}
