#include "game/quality/quality_settings_adjuster.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"

using namespace engine;
using ridgeline::QualitySettingsAdjuster;

namespace {

// An 800 x 400 device running at 20 frames per second: always below the adjuster's 25.
struct Device {
    engine::testing::World world{std::nullopt, 0.05};
    QualitySettingsAdjuster* adjuster = nullptr;

    Device() { world.engine().display().setNativeSize(800, 400); }
    Settings& settings() { return world.engine().settings(); }
    void open(QualitySettingsAdjuster::SceneType type) {
        world.loadScene([&](Scene& s) {
            adjuster = &s.createObject("Quality").addComponent<QualitySettingsAdjuster>();
            adjuster->thisSceneType = type;
            adjuster->timerForFPS_Low = 1.0f;
        });
        world.frame();
    }
    std::pair<int, int> resolution() {
        return {world.engine().display().width(), world.engine().display().height()};
    }
};

using Size = std::pair<int, int>;

}  // namespace

TEST(QualitySettingsAdjuster, FourStepsFrom800x400ThenNoMoreAndTheStoredCounterLagsByOne) {
    Device d;
    d.open(QualitySettingsAdjuster::Gameplay);
    EXPECT_EQ(d.settings().getInt("GotOriginals"), 1);
    EXPECT_EQ(d.settings().getInt("OriginalResolutionWidth"), 800);
    EXPECT_FLOAT_EQ(d.world.engine().clock().fixedDeltaTime(), 0.0334f);
    EXPECT_EQ(d.world.engine().clock().targetFrameRate(), 35);

    struct Step {
        Size size;
        int storedCounter, counter;
    };
    const Step steps[] = {{{720, 360}, 1, 1}, {{640, 320}, 1, 2}, {{560, 280}, 2, 3}, {{480, 240}, 3, 4}};
    for (const Step& s : steps) {
        const Size before = d.resolution();
        // Each step waits for another second of low frame rate.
        for (int i = 0; i < 40 && d.resolution() == before; ++i) d.world.frame();
        EXPECT_EQ(d.resolution(), s.size);
        EXPECT_EQ(d.settings().getInt("ScreenResolutionWidth"), s.size.first);
        EXPECT_EQ(d.settings().getInt("ScreenResolutionHeight"), s.size.second);
        EXPECT_EQ(d.settings().getInt("ScreenResolutionCounter"), s.storedCounter);
        EXPECT_EQ(d.adjuster->counter, s.counter);
    }
    d.world.advance(5.0);
    EXPECT_EQ(d.resolution(), Size(480, 240));  // no fifth step

    // The next battle starts from the stored values and repeats the last factor once.
    d.open(QualitySettingsAdjuster::Gameplay);
    EXPECT_EQ(d.resolution(), Size(480, 240));
    EXPECT_EQ(d.adjuster->counter, 3);
    d.world.advance(1.2);
    EXPECT_EQ(d.resolution(), Size(480, 240));
    EXPECT_EQ(d.adjuster->counter, 4);

    // The menu puts the native size back; the battle after it the lowered one.
    d.open(QualitySettingsAdjuster::Mainmenu);
    EXPECT_EQ(d.resolution(), Size(800, 400));
    d.world.advance(3.0);
    EXPECT_EQ(d.resolution(), Size(800, 400));  // the menu takes no steps
    d.open(QualitySettingsAdjuster::Gameplay);
    EXPECT_EQ(d.resolution(), Size(480, 240));
}

TEST(QualitySettingsAdjuster, StoredCounterAboveThreeStopsStepsUntilQualityChange) {
    Device d;
    d.settings().setInt("ScreenResolutionWidth", 560);
    d.settings().setInt("ScreenResolutionHeight", 280);
    d.settings().setInt("ScreenResolutionCounter", 4);
    d.open(QualitySettingsAdjuster::Gameplay);
    d.world.advance(3.0);
    EXPECT_EQ(d.resolution(), Size(560, 280));

    d.adjuster->QualityChange();
    EXPECT_EQ(d.resolution(), Size(800, 400));
    EXPECT_FALSE(d.settings().hasKey("ScreenResolutionWidth"));
    EXPECT_FALSE(d.settings().hasKey("ScreenResolutionCounter"));
    EXPECT_TRUE(d.settings().hasKey("ScreenResolutionHeight"));  // only read with the width
    d.world.advance(1.2);
    EXPECT_EQ(d.resolution(), Size(720, 360));
}

TEST(QualitySettingsAdjuster, ImpossibleStoredSizesAreIgnored) {
    const Size stored[] = {{0, 0}, {-100, 200}, {1600, 800}, {800, 0}};
    for (const Size& s : stored) {
        Device d;
        d.world.engine().display().setResolution(800, 400, false);
        d.settings().setInt("ScreenResolutionWidth", s.first);
        d.settings().setInt("ScreenResolutionHeight", s.second);
        d.open(QualitySettingsAdjuster::Gameplay);
        EXPECT_EQ(d.resolution(), Size(800, 400)) << s.first << " x " << s.second;
    }
}

TEST(QualitySettingsAdjuster, PausedFramesNeitherMeasureNorCountAsSlow) {
    Device d;
    d.open(QualitySettingsAdjuster::Gameplay);
    d.world.advance(1.1);
    EXPECT_NEAR(d.adjuster->currentFrameRate, 20.0f, 0.01f);
    d.world.engine().clock().setTimeScale(0.0f);
    d.world.advance(5.0);
    EXPECT_TRUE(std::isfinite(d.adjuster->currentFrameRate));
    EXPECT_EQ(d.resolution(), Size(720, 360));  // the step taken before the pause, no more
}

// The native record follows the drawable size, whatever the profile holds: a huge or damaged
// record must not blow the view up, and one taken on another screen must not squeeze it.
// The stored lowered size is only used when it fits the real screen.
TEST(QualitySettingsAdjuster, TheNativeRecordFollowsTheRealScreen) {
    struct Case {
        const char* name;
        Size storedNative;
        Size storedLowered;  // {0, 0}: none
        Size menu, battle;   // the views the menu and the battle then use
    };
    const Case cases[] = {
        {"stored 16384 x 16384", {16384, 16384}, {0, 0}, {800, 400}, {800, 400}},
        {"stored 100000 x 100000", {100000, 100000}, {0, 0}, {800, 400}, {800, 400}},
        {"lowered size beyond the screen", {100000, 100000}, {90000, 90000}, {800, 400}, {800, 400}},
        {"smaller than the screen", {640, 480}, {0, 0}, {800, 400}, {800, 400}},
        {"equal", {800, 400}, {720, 360}, {800, 400}, {720, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device d;
        d.settings().setInt("GotOriginals", 1);
        d.settings().setInt("OriginalResolutionWidth", c.storedNative.first);
        d.settings().setInt("OriginalResolutionHeight", c.storedNative.second);
        if (c.storedLowered.first > 0) {
            d.settings().setInt("ScreenResolutionWidth", c.storedLowered.first);
            d.settings().setInt("ScreenResolutionHeight", c.storedLowered.second);
        }
        d.open(QualitySettingsAdjuster::Mainmenu);
        EXPECT_EQ(d.resolution(), c.menu);
        EXPECT_EQ(d.settings().getInt("OriginalResolutionWidth"), 800);
        EXPECT_EQ(d.settings().getInt("OriginalResolutionHeight"), 400);
        EXPECT_FLOAT_EQ(d.adjuster->screenWidth, 800.0f);
        d.open(QualitySettingsAdjuster::Gameplay);
        EXPECT_EQ(d.resolution(), c.battle);
    }
}

// A window resized while a scene runs: the menu fills the new size, and a lowered battle
// view keeps its share of the new screen (the stored size with it).
TEST(QualitySettingsAdjuster, AResizedWindowIsRecordedAgain) {
    Device d;
    d.open(QualitySettingsAdjuster::Mainmenu);
    d.world.engine().display().setNativeSize(1024, 768);
    d.world.frame();
    EXPECT_EQ(d.resolution(), Size(1024, 768));
    EXPECT_EQ(d.settings().getInt("OriginalResolutionWidth"), 1024);
    EXPECT_EQ(d.settings().getInt("OriginalResolutionHeight"), 768);

    d.open(QualitySettingsAdjuster::Gameplay);
    for (int i = 0; i < 40 && d.resolution() == Size(1024, 768); ++i) d.world.frame();
    ASSERT_EQ(d.resolution(), Size(921, 691));  // the first step, 0.9
    d.world.engine().display().setNativeSize(800, 400);
    d.world.frame();
    EXPECT_EQ(d.resolution(), Size(720, 360));
    EXPECT_EQ(d.settings().getInt("ScreenResolutionWidth"), 720);
    EXPECT_EQ(d.settings().getInt("ScreenResolutionHeight"), 360);
}
