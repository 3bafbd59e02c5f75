/*
 * Checks what the main menu does on opening and while it runs: it restores the time scale, offers
 * a briefing for the stored level, counts won levels and opens the spin wheel. The briefing entry
 * follows the stored level from frame to frame, so its test changes the setting, runs one frame
 * and then looks at the button.
 */
#include "game/app/main_ui_controller.h"

#include <gtest/gtest.h>

#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

TEST(MainUIController, TheMenuRunsAtNormalSpeedEvenWhenEnteredWithTimeStopped) {
    MenuWorld m;
    // Stopped before opening, so the 1 read afterwards must have been set by the menu.
    m.world.engine().clock().setTimeScale(0.0f);
    m.open();
    EXPECT_FLOAT_EQ(m.world.engine().clock().timeScale(), 1.0f);
}

TEST(MainUIController, TheBriefingEntryAppearsOnlyForAStoredLevel) {
    MenuWorld m;
    m.open();
    MainUIController& c = m.get<MainUIController>();
    EXPECT_FALSE(m.canClick("MainUIController.OnMission"));
    for (int level : {1, 60}) {
        m.settings().setInt(keys::LevelCount, level);
        m.world.frame();
        EXPECT_TRUE(m.canClick("MainUIController.OnMission"));
        EXPECT_EQ(c.missionButtonLabel->text, "BRIEFING: MISSION " + std::to_string(level));
    }
    m.settings().setInt(keys::LevelCount, 61);  // after the last level's next button: replay level 60
    m.world.frame();
    EXPECT_TRUE(m.canClick("MainUIController.OnMission"));
    EXPECT_EQ(c.missionButtonLabel->text, "BRIEFING: MISSION 60");
    m.settings().setInt(keys::LevelCount, 62);  // never written by the game
    m.world.frame();
    EXPECT_FALSE(m.canClick("MainUIController.OnMission"));
}

TEST(MainUIController, TheSpinWheelOpensItsScreenAndTheCampaignCardCountsWins) {
    MenuWorld m;
    m.settings().setInt(keys::level(1), 1);
    m.settings().setInt(keys::level(7), 1);
    m.open();
    MainUIController& c = m.get<MainUIController>();
    // The wins need not be consecutive: levels 1 and 7 count as two, not as progress up to 7.
    EXPECT_EQ(c.campaignText->text, "2 / 60");
    m.click("MainUIController.OnSpinWheel");
    EXPECT_TRUE(MenuWorld::active(c.spinWheelPanel));
    EXPECT_FALSE(m.canClick("MainMenuUI.OnPlay"));
    m.click("MainUIController.OnCloseSpinWheel");
    EXPECT_FALSE(MenuWorld::active(c.spinWheelPanel));
    EXPECT_TRUE(m.canClick("MainMenuUI.OnPlay"));
}
