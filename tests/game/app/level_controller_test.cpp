/*
 * Tests the level map by pressing its buttons in a whole menu world, then reading back the
 * profile, the panels and the recorded analytics and ads. LevelMap stores the won levels first,
 * then opens the menu and presses Play, so a test starts on the map with its locks already set.
 * Buttons answer only on the visible page, so tests bring up the right chapter before pressing a
 * level. The last test builds the map on its own, without the menu world, to vary the campaign's
 * length.
 */
#include "game/app/level_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/style.h"
#include "game/app/level_controller_screen.h"
#include "game/app/loading_controller.h"
#include "game/app/menu_build.h"
#include "game/arsenal/update_gold.h"
#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

namespace {

struct LevelMap : MenuWorld {
    explicit LevelMap(const std::vector<int>& won = {}) {
        for (int level : won) settings().setInt(keys::level(level), 1);
        open();
        click("MainMenuUI.OnPlay");
    }
    LevelController& map() { return get<LevelController>(); }
    // Switches the page objects directly, without the arrow handlers, so the arrows keep whatever
    // state they had. Pages count from 1 to 6.
    void showPage(int page) {
        auto& c = map();
        engine::ObjectRef pages[] = {c.chapter1, c.chapter2, c.chapter3, c.chapter4, c.chapter5, c.chapter6};
        for (int i = 0; i < 6; ++i) pages[i]->setActive(i + 1 == page);
    }
    // Returns the visible page, or 0 when none is. A second active page turns the result into -1,
    // and since that is non-zero too, further ones leave it there.
    int activePage() {
        auto& c = map();
        engine::ObjectRef pages[] = {c.chapter1, c.chapter2, c.chapter3, c.chapter4, c.chapter5, c.chapter6};
        int shown = 0;
        for (int i = 0; i < 6; ++i)
            if (pages[i]->activeSelf()) shown = shown ? -1 : i + 1;
        return shown;
    }
};

}  // namespace

TEST(LevelController, LocksFollowTheWonLevelsAndOnlyPlayableLevelsStart) {
    // A level starts when the one before it is won. With 5 won, 6 starts but 5 and 2 do not, as 4
    // and 1 are missing. Level 1 needs no win, and winning 60 does not open 60 itself.
    const struct {
        std::vector<int> won;
        int level;
        bool starts;
    } cases[] = {
        {{}, 1, true},   {{}, 2, false},  {{1}, 2, true},   {{1}, 3, false},   {{5}, 6, true},
        {{5}, 5, false}, {{5}, 2, false}, {{59}, 60, true}, {{60}, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelMap m(c.won);
        LevelController& map = m.map();
        ASSERT_EQ(map.locks.size(), 60u);
        for (int k = 1; k <= 60; ++k) {
            const bool won = std::find(c.won.begin(), c.won.end(), k) != c.won.end();
            // The lock at index k - 1 disappears once level k is won, which frees the level after
            // it: winning 5 clears index 4, the lock over level 6.
            EXPECT_EQ(map.locks[k - 1]->activeSelf(), !won) << "lock " << k - 1;
        }
        // Ten levels to a page: level 10 gives page 1, level 11 page 2 and level 60 page 6.
        m.showPage((c.level - 1) / 10 + 1);
        const int clicks = m.clicks();
        m.click(LevelController::handlerName(c.level));
        // A locked level still sounds its click; what tells the cases apart is the stored level,
        // which stays 0, and the loading panel.
        EXPECT_EQ(m.clicks(), clicks + 1);
        EXPECT_EQ(m.settings().getInt(keys::LevelCount), c.starts ? c.level : 0);
        EXPECT_EQ(MenuWorld::active(map.loadingPanel), c.starts);
        EXPECT_EQ(MenuWorld::active(map.levelMain), !c.starts);
    }
}

TEST(LevelController, EveryLevelButtonIsOnItsChapterPage) {
    LevelMap m;
    for (int page = 1; page <= 6; ++page) {
        m.showPage(page);
        // All sixty are tried on each page, so a button that still answers from a hidden page is
        // caught as well.
        for (int level = 1; level <= 60; ++level)
            EXPECT_EQ(m.canClick(LevelController::handlerName(level)), (level - 1) / 10 + 1 == page) << level;
    }
}

TEST(LevelController, ArrowsWalkThePagesAndHideAtTheEnds) {
    LevelMap m;
    LevelController& c = m.map();
    EXPECT_EQ(m.activePage(), 1);
    EXPECT_FALSE(MenuWorld::active(c.leftButton));
    for (int page = 2; page <= 6; ++page) {
        m.click("LevelController.OnRight");
        EXPECT_EQ(m.activePage(), page);
        EXPECT_TRUE(MenuWorld::active(c.leftButton));
    }
    EXPECT_FALSE(MenuWorld::active(c.rightButton)) << "page 6";
    m.click("LevelController.OnLeft");
    EXPECT_EQ(m.activePage(), 5);
    EXPECT_TRUE(MenuWorld::active(c.rightButton));

    // Sets up page 2 with the right arrow hidden by hand. Going left to page 1 does not bring that
    // arrow back, whereas leaving page 6 above did.
    m.showPage(2);
    c.rightButton->setActive(false);
    m.click("LevelController.OnLeft");
    EXPECT_EQ(m.activePage(), 1);
    EXPECT_FALSE(MenuWorld::active(c.leftButton));
    EXPECT_FALSE(MenuWorld::active(c.rightButton)) << "left as it was";
}

TEST(LevelController, LevelOneSendsItsEventBeforeTheClickAndLoadsTheBattleThreeSecondsLater) {
    LevelMap m({1});
    const int clicks = m.clicks();
    m.click(LevelController::handlerName(1));
    ASSERT_EQ(m.analytics->events.size(), 1u);
    EXPECT_EQ(m.analytics->events[0].name, "LevelInitv9");
    EXPECT_EQ(m.analytics->events[0].parameters, (services::analytics::Parameters{{"Count", 1}}));
    EXPECT_EQ(m.clicks(), clicks + 1);
    EXPECT_EQ(m.settings().getInt(keys::LevelCount), 1);

    LoadingController& loading = m.get<LoadingController>();
    EXPECT_EQ(loading.levelNumber, 1);
    EXPECT_EQ(loading.missionText->text, "MISSION 1");
    // Half of the three seconds should fill half the bar; the tolerance leaves room for frame
    // steps. The next advances bracket the end: 2.9 seconds is still the menu, 3.1 is the battle.
    m.world.advance(1.5);
    EXPECT_NEAR(loading.progressBar->fillAmount, 0.5f, 0.02f);
    m.world.advance(1.4);
    EXPECT_EQ(m.world.sceneIndex(), 1);
    m.world.advance(0.2);
    EXPECT_EQ(m.world.sceneIndex(), 2);

    // Every press of level 1 sends the event, won before or not.
    m.open();
    m.click("MainMenuUI.OnPlay");
    m.click(LevelController::handlerName(1));
    EXPECT_EQ(m.analytics->events.size(), 2u);
}

TEST(LevelController, BackShowsTheInterstitialThenTheMainMenu) {
    LevelMap m;
    // A newer request replaces the one the manager holds, so the last one created is the one that
    // has to be loaded.
    m.ads->created.back()->loaded = true;
    m.click("LevelController.OnBackLevel");
    EXPECT_EQ(m.ads->totalShows(), 1);
    EXPECT_FALSE(MenuWorld::active(m.map().levelMain));
    EXPECT_TRUE(MenuWorld::active(m.map().backMain) && MenuWorld::active(m.map().frontMain));
    EXPECT_TRUE(m.analytics->events.empty());
}

// The map always shows six pages of ten buttons, whatever the length of the campaign; its
// locks must be filed inside the list that length sizes: one over each level's successor,
// the last over the campaign's end.
TEST(LevelController, LocksFitACampaignOfAnyLength) {
    for (int count : {0, 1, 7, 59, 60, 75}) {
        SCOPED_TRACE(std::to_string(count) + " levels");
        engine::testing::World world;
        world.loadScene([count](engine::Scene& scene) {
            engine::Object& controllers = scene.createObject("MenuControllers");
            auto& levels = controllers.addComponent<LevelController>();
            auto& gold = controllers.addComponent<UpdateGold>();
            app::MenuBuild b{scene, engine::ui::style::canvas(scene, "MenuCanvas").object()};
            // The builder files its locks in the controller given here, so these pointers are set
            // before buildLevelMap runs.
            b.levels = &levels;
            b.gold = &gold;
            app::buildLevelMap(b, count);
        });
        world.frame();
        const LevelController& map = *world.scene().findFirst<LevelController>(true);
        ASSERT_EQ(map.locks.size(), static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const engine::ObjectRef& lock = map.locks[static_cast<std::size_t>(k)];
            // Lock k belongs over level k + 2. With 7 levels, k = 0 is over Level2 and k = 6, the
            // last, over the footer. With 75 levels, k = 59 to 73 would need Level61 to Level75,
            // which have no buttons, so those entries stay null. The last lock is tested for
            // first, so that 60 or 75 levels still get theirs over the footer.
            std::string over = "Level" + std::to_string(k + 2);
            if (k == count - 1)
                over = "Footer";
            else if (k + 2 > 60)
                over = "";  // no button for it
            if (over.empty()) {
                EXPECT_FALSE(lock) << "lock " << k;
                continue;
            }
            ASSERT_TRUE(lock) << "lock " << k;
            EXPECT_EQ(lock->name(), "Lock");
            EXPECT_EQ(lock->parent()->name(), over) << "lock " << k;
        }
    }
}
