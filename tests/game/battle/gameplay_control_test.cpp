/*
 * Runs the battle's controller from its first frame to victory or defeat and checks the gold,
 * counters, panels, sound, camera and scene changes that follow. Kills and defeat reach it through
 * the settings and the support world, and it reacts on a later frame, so tests step the world
 * between cause and check. Rewards are booked at once while the end panels wait in game time,
 * which is why many tests look just before and just after a delay.
 */
#include "game/battle/gameplay_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/improvised_occlusion_culling.h"
#include "services/analytics/analytics.h"
#include "tests/game/support/battle_world.h"

using namespace ridgeline;

using namespace engine;

namespace {

// A battle with two levels unless a test asks for others.
struct Battle : support::BattleWorld {
    // counts holds the enemies of each level, so level 2 of the default has 8. The settings are
    // written before load() so that the controller starts with them.
    explicit Battle(int level, std::vector<int> counts = {3, 8}) : BattleWorld(level) {
        settings().setInt(keys::Music, 1);
        settings().setInt(keys::FireMode, 2);
        load(std::move(counts));
    }
};

}  // namespace

TEST(GameplayControl, FirstFrameSetsUpTheLevelAndNoVictoryFiresAtZeroOfZero) {
    Battle b(2);
    b.settings().setInt(keys::EnemyKilled, 5);  // left over from an earlier battle
    b.world.frame();
    EXPECT_EQ(b.settings().getInt(keys::EnemyKilled), 0);
    EXPECT_EQ(b.settings().getInt(keys::TotalEnemies), 8);
    // The text still reads 0 / 0 at the end of this frame although the total is already stored as
    // 8. Zero kills of zero enemies must not pass for a finished battle.
    EXPECT_EQ(b.gc->numberEnemies->text, "0 / 0");
    EXPECT_TRUE(b.active(b.gc->playerMain[1]));
    EXPECT_TRUE(b.active(b.gc->levelSpawn[1])) << "the enemy set-up comes at the end of the first frame";
    EXPECT_FALSE(b.active(b.gc->levelSpawn[0]));
    b.world.frame();
    EXPECT_EQ(b.gc->numberEnemies->text, "0 / 8");
    // winOnce is still true here; it turning false would mean that the victory had been handled.
    EXPECT_FALSE(b.gc->winOnce == false) << "no victory yet";
    ASSERT_EQ(b.analytics->events.size(), 1u);
    EXPECT_EQ(b.analytics->events[0].name, "GameStartv9");
    EXPECT_EQ(b.analytics->events[0].parameters, (services::analytics::Parameters{{"level", 2}}));
    EXPECT_EQ(b.world.engine().clock().targetFrameRate(), 30);
}

TEST(GameplayControl, LastKillPaysAtOnceAndShowsTheVictoryPanelFourSecondsLater) {
    Battle b(1);
    b.settings().setInt(keys::death, 3);
    b.settings().setInt(keys::gold, 50);
    b.world.frames(2);
    // Kills all three enemies of level 1, which completes the count.
    b.kill(3);
    b.world.frame();
    // The 50 gold already held plus the 200 for this level, booked before any panel shows.
    EXPECT_EQ(b.settings().getInt(keys::gold), 250);
    EXPECT_EQ(b.settings().getInt(keys::level(1)), 1);
    EXPECT_EQ(b.settings().getInt(keys::death), 0);
    EXPECT_EQ(b.gc->scoreText->text, "200");
    ASSERT_EQ(b.analytics->events.size(), 2u);
    // The first event is the battle's start. This one still carries 3 deaths although the stored
    // count is back at 0, so the count has to be read before it is reset.
    EXPECT_EQ(b.analytics->events[1].parameters,
              (services::analytics::Parameters{{"level", 1}, {"death", 3}}));
    // 3.9 s and then 4.1 s after the kill was noticed lie on either side of the four-second wait.
    b.world.advance(3.9);
    EXPECT_FALSE(b.active(b.gc->winPanel));
    b.world.advance(0.2);
    EXPECT_TRUE(b.active(b.gc->winPanel));
    EXPECT_FALSE(b.active(b.gc->playerControls));
    EXPECT_EQ(b.world.engine().clock().timeScale(), 0.0f);
    EXPECT_EQ(b.world.engine().audio().listenerVolume(), 0.0f);
    EXPECT_EQ(b.ads->totalShows(), 1);
    b.world.advance(2.0);
    EXPECT_EQ(b.settings().getInt(keys::gold), 250) << "paid once";
}

TEST(GameplayControl, EachChapterOfTenPaysOneRewardAndLaterChaptersPayMore) {
    const int last = level_data::levelCount();
    EXPECT_GT(GameplayControl::goldFor(1), 0);
    for (int level = 2; level <= last; ++level) {
        const int before = GameplayControl::goldFor(level - 1), now = GameplayControl::goldFor(level);
        // True for levels 11, 21, 31 and so on, the first of each later chapter. Level 11 must pay
        // more than level 10, while level 12 pays the same as 11.
        if ((level - 1) % 10 == 0)
            EXPECT_GT(now, before) << "chapter starting at level " << level;
        else
            EXPECT_EQ(now, before) << "level " << level;
    }
    EXPECT_EQ(GameplayControl::goldFor(0), 0);
    EXPECT_EQ(GameplayControl::goldFor(last + 1), 0) << "nothing outside the campaign";
}

TEST(GameplayControl, AVictoryNearTheTopOfTheGoldRangeSaturates) {
    Battle b(1);
    // Level 1 pays 200, which is 100 more than still fits. Signed overflow is undefined in C++, so
    // the sum has to be limited before it is stored.
    b.settings().setInt(keys::gold, INT32_MAX - 100);
    b.world.frames(2);
    b.kill(3);
    b.world.frame();
    EXPECT_EQ(b.settings().getInt(keys::gold), INT32_MAX) << "wrapped instead of saturating";
}

TEST(GameplayControl, DefeatShowsThePanelFiveSecondsLaterAndCountsTheDeath) {
    Battle b(1);
    b.world.frames(2);
    // Set after the first frames, when the battle is already set up and running.
    b.settings().setInt(keys::PlayerKill, 1);
    b.world.advance(4.9);
    EXPECT_FALSE(b.active(b.gc->losePanel));
    b.world.advance(0.2);
    EXPECT_TRUE(b.active(b.gc->losePanel));
    EXPECT_EQ(b.settings().getInt(keys::death), 1);
    EXPECT_EQ(b.world.engine().clock().timeScale(), 0.0f);
    EXPECT_EQ(b.settings().getInt(keys::gold), 0);
}

TEST(GameplayControl, PauseStopsTheVictoryWaitAndFocusLossPausesOnlyDuringPlay) {
    Battle b(1);
    b.world.frames(2);
    b.kill(3);
    b.world.frame();
    // Two seconds of the wait pass before the pause and 2.1 after it, together 4.1. The ten paused
    // seconds add nothing.
    b.world.advance(2.0);
    b.gc->OnPause();
    EXPECT_TRUE(b.active(b.gc->pausePanel));
    b.world.advance(10.0);
    EXPECT_FALSE(b.active(b.gc->winPanel)) << "the wait is in game time";
    b.gc->OnResume();
    EXPECT_EQ(b.world.engine().audio().listenerVolume(), 1.0f);
    b.world.advance(2.1);
    EXPECT_TRUE(b.active(b.gc->winPanel));
    // Makes sure the panel is hidden beforehand, so that finding it open later could only come
    // from the loss of focus.
    b.gc->pausePanel->setActive(false);
    b.world.engine().notifyFocus(false);
    b.world.frame();
    EXPECT_FALSE(b.active(b.gc->pausePanel)) << "no pause panel over the victory panel";
}

// The panels pull the player's camera in to 10 so the battlefield does not show behind
// them; the far-plane scan on the same camera (an open view, where it would jump to 200
// within a frame) must leave that clip alone for as long as the panel is up.
TEST(GameplayControl, APanelsFarClipHoldsAgainstTheFarPlaneScanUntilPlayResumes) {
    // show brings up the named panel and waits until it is open, so the clip can be checked from
    // the very next frame.
    struct Case {
        const char* panel;
        std::function<void(support::BattleWorld&)> show;
    };
    const Case cases[] = {
        {"pause", [](support::BattleWorld& b) { b.gc->OnPause(); }},
        {"victory",
         [](support::BattleWorld& b) {
             b.kill(3);
             b.world.frame();
             // The panels come 4 s after a victory and 5 s after a defeat; the extra 0.1 s carries
             // the run past the delay.
             b.world.advance(4.1);
         }},
        {"defeat",
         [](support::BattleWorld& b) {
             b.settings().setInt(keys::PlayerKill, 1);
             b.world.advance(5.1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Uses the support world directly, because its load() takes a callback that can add a
        // camera to the scene.
        support::BattleWorld b(1);
        render::Camera* camera = nullptr;
        b.load({3, 8}, [&](Scene& sc) {
            Object& o = sc.createObject("PlayerCamera");
            // The camera carries the scan as well, so the controller and the scan both write the
            // same far clip, which is the conflict under test.
            o.setTag("MainCamera");
            camera = &o.addComponent<render::Camera>();
            o.addComponent<ImprovisedOcclusionCulling>();
        });
        b.world.advance(2.1);  // the controller finds the camera after 2 s
        ASSERT_EQ(b.gc->mainCamera.get(), camera);
        EXPECT_EQ(camera->farClip, 200.0f) << "the scan runs during play";
        c.show(b);
        // Checked on each of 100 frames and not once at the end, since a scan that wrote the clip
        // now and then could slip past a single look.
        for (int frame = 0; frame < 100; ++frame) {
            b.world.frame();
            ASSERT_EQ(camera->farClip, 10.0f) << "frame " << frame << " with the panel up";
        }
        // Only a pause leads back into play; the other two panels end the battle, so there is
        // nothing to resume.
        if (std::string(c.panel) != "pause") continue;
        b.gc->OnResume();
        // Resuming sets the clip to 1000 at once, before a frame has run. The scan then has 30
        // frames to bring it below that.
        EXPECT_EQ(camera->farClip, 1000.0f);
        b.world.frames(30);
        EXPECT_LT(camera->farClip, 1000.0f) << "the scan takes the plane over again";
    }
}

TEST(GameplayControl, NextAfterLevelSixtyStoresSixtyOneAndGoesToTheMenu) {
    for (int level : {1, 60}) {
        // Sixty levels of one enemy each, so that level 60 lies inside the lists.
        Battle b(level, std::vector<int>(60, 1));
        // Three empty scenes are enough to tell the targets apart by index: 2 after level 1, and
        // 1, the menu, after level 60.
        b.world.engine().scenes().setBuildList({{"a", {}}, {"b", {}}, {"c", {}}});
        b.world.frames(2);
        b.gc->OnWinNext();
        b.gc->OnWinNext();  // pressed twice: still level + 1
        EXPECT_EQ(b.settings().getInt(keys::LevelCount), level + 1);
        EXPECT_TRUE(b.active(b.gc->loadingPanel));
        b.world.engine().clock().setTimeScale(0.0f);  // the loading wait runs in real time
        // 3.9 s and then 4.1 s lie on either side of the four-second loading wait, which must run
        // out although the time scale is 0.
        b.world.advance(3.9);
        EXPECT_EQ(b.world.sceneIndex(), 0);
        b.world.advance(0.2);
        EXPECT_EQ(b.world.sceneIndex(), level == 60 ? 1 : 2);
    }
}

TEST(GameplayControl, LevelOutsideTheListsSetsUpNothingAndNeverIndexesPastThem) {
    // With the default two levels, 0 lies below the lists, 3 just past their end and 61 far
    // beyond.
    for (int level : {0, 61, 3}) {
        // The echo is off only while these battles load and run their first frames, and is
        // switched on again before the checks.
        engine::log().setEcho(false);
        Battle b(level);
        b.world.frames(3);
        engine::log().setEcho(true);
        EXPECT_EQ(b.settings().getInt(keys::TotalEnemies), -1);
        for (auto& r : b.gc->levelSpawn) EXPECT_FALSE(b.active(r));
        // Going on from such a level must not pay gold either.
        b.gc->OnWinNext();
        EXPECT_EQ(b.settings().getInt(keys::gold), 0);
    }
}

TEST(GameplayControl, SoundSwitchesAndFireMode) {
    Battle b(1);
    b.settings().setInt(keys::FireMode, 0);
    b.settings().setInt(keys::Sound, 2);
    // Half volume is neither of the values the switches set, 0 or 1, so any write to it would
    // show.
    b.world.engine().audio().setListenerVolume(0.5f);
    b.world.frame();
    // The replacement is made in the controller alone; the stored setting keeps its 0.
    EXPECT_EQ(b.gc->fireType, 2) << "0 gives manual fire";
    EXPECT_EQ(b.settings().getInt(keys::FireMode), 0);
    EXPECT_EQ(b.world.engine().audio().listenerVolume(), 0.5f) << "Sound 2 leaves the volume alone";
    // The call stores 0 and silences the listener. In the same way MusicOn hides the music object
    // and MusicOff shows it.
    b.gc->SoundOn();
    EXPECT_EQ(b.settings().getInt(keys::Sound), 0);
    EXPECT_EQ(b.world.engine().audio().listenerVolume(), 0.0f);
    b.gc->MusicOn();
    EXPECT_FALSE(b.active(b.gc->bgMusic));
    b.gc->MusicOff();
    EXPECT_TRUE(b.active(b.gc->bgMusic));
}
