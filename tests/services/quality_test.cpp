/*
 * Feeds made-up frame times to the quality chooser and the quality adjuster and checks what they
 * change in a RenderQuality. The chooser moves between whole levels, while the adjuster tunes only
 * the adaptive scale. No real time passes: a helper turns a frame rate and a duration into a
 * series of samples. The last test checks the level table and that applying a level copies its
 * settings.
 */
#include "services/quality/quality.h"

#include <gtest/gtest.h>

#include <limits>

using namespace services::quality;

namespace {
void run(QualityChooser& c, engine::RenderQuality& q, float fps, float seconds) {
    // The small margin keeps rounding in the summed time from adding a sample: one second at 60
    // fps should give 60 samples, not 61.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / fps) c.sample(1.0f / fps, q);
}
void run(QualityAdjuster& a, engine::RenderQuality& q, float fps, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / fps) a.sample(1.0f / fps, q);
}
}  // namespace

TEST(QualityChooser, StartsAtBestAndStepsDownAfterFiveSecondsBelowTwenty) {
    LocalQualityChooser chooser;
    EXPECT_TRUE(chooser.settings().forceBestQualityOnStart);
    EXPECT_TRUE(chooser.settings().disableAfterManualQualityChange);
    EXPECT_EQ(chooser.settings().minAcceptableFramerate, 20.0f);
    EXPECT_EQ(chooser.settings().thresholdTime, 5.0f);

    engine::RenderQuality q;
    // Starts at the bottom, so that reaching the highest level shows the chooser forcing the best
    // quality.
    q.level = 0;
    run(chooser, q, 60.0f, 1.0f);
    EXPECT_EQ(q.level, highestLevel());
    run(chooser, q, 20.0f, 10.0f);  // exactly 20 is acceptable
    EXPECT_EQ(q.level, highestLevel());
    // Half a second short of the five-second threshold, so no step may happen yet.
    run(chooser, q, 15.0f, 4.5f);
    EXPECT_EQ(q.level, highestLevel());
    run(chooser, q, 60.0f, 1.0f);  // a recovery starts the count again
    // If the good second had not reset the count, the two slow runs would add up to 9 seconds and
    // cause a step.
    run(chooser, q, 15.0f, 4.5f);
    EXPECT_EQ(q.level, highestLevel());
    // Brings the slow time to 6 seconds, which leaves room for the measuring window to close after
    // the 5-second mark.
    run(chooser, q, 15.0f, 1.5f);  // measured in windows of about half a second
    EXPECT_EQ(q.level, highestLevel() - 1);
    run(chooser, q, 15.0f, 30.0f);
    EXPECT_EQ(q.level, 0);  // and no lower
    EXPECT_FALSE(q.shadows);
    EXPECT_TRUE(q.fixedDpiScaling);
}

TEST(QualityChooser, ManualChoiceStopsTheChooserAndAutoHandsItBack) {
    LocalQualityChooser chooser;
    engine::RenderQuality q;
    // Chosen before the first sample, so the manual level must also cancel the jump to the best
    // level at the start.
    EXPECT_TRUE(chooser.setLevelManually(1, q));
    EXPECT_FALSE(chooser.choosing());
    run(chooser, q, 10.0f, 20.0f);
    EXPECT_EQ(q.level, 1);  // neither forced to best nor stepped down
    // A level outside the table is refused and leaves the current one in place.
    EXPECT_FALSE(chooser.setLevelManually(7, q));
    EXPECT_FALSE(chooser.setLevelManually(-1, q));
    EXPECT_EQ(q.level, 1);
    chooser.resumeChoosing();
    // Five slow seconds are worth one step, so ending at 0 shows that the chooser goes on from
    // level 1 and does not jump to the best again.
    run(chooser, q, 10.0f, 5.0f);
    EXPECT_EQ(q.level, 0);
}

TEST(QualityAdjuster, TunesTheScaleTowardTheTargetAndPutsItBackWhenSwitchedOff) {
    LocalQualityAdjuster adjuster;
    engine::RenderQuality q;
    adjuster.setTargetFrameRate(30.0f);
    run(adjuster, q, 20.0f, 3.0f);
    EXPECT_EQ(q.adaptiveScale, 1.0f);  // off: nothing changes
    adjuster.toggleAutoAdjust();
    EXPECT_TRUE(adjuster.autoAdjusting());
    run(adjuster, q, 20.0f, 3.0f);
    EXPECT_LT(q.adaptiveScale, 0.8f);
    // A minute below the target is long enough to reach the floor, where the scale must stop
    // falling.
    run(adjuster, q, 20.0f, 60.0f);
    EXPECT_FLOAT_EQ(q.adaptiveScale, LocalQualityAdjuster::lowestScale);
    run(adjuster, q, 31.0f, 3.0f);  // inside the band: holds
    EXPECT_FLOAT_EQ(q.adaptiveScale, LocalQualityAdjuster::lowestScale);
    run(adjuster, q, 60.0f, 2.0f);
    EXPECT_GT(q.adaptiveScale, LocalQualityAdjuster::lowestScale);
    adjuster.toggleAutoAdjust();
    // The toggle is not given the RenderQuality, so the scale can return to 1 only through a later
    // sample.
    run(adjuster, q, 60.0f, 0.1f);
    EXPECT_EQ(q.adaptiveScale, 1.0f);
    EXPECT_NEAR(q.effectiveRenderScale(), q.renderScale, 1e-6f);
}

// Each step down sheds cost and none adds any back; what a level sets reaches the renderer.
TEST(QualityLevels, EachStepDownShedsCostAndApplyingALevelSetsAllOfIt) {
    const auto& levels = qualityLevels();
    // The loop compares neighbours, and with fewer than two levels it would check nothing.
    ASSERT_GE(levels.size(), 2u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const QualityLevel &lower = levels[i - 1], &higher = levels[i];
        SCOPED_TRACE(lower.name + " below " + higher.name);
        EXPECT_LE(lower.particleFraction, higher.particleFraction);
        EXPECT_LE(lower.normalMapDistance, higher.normalMapDistance);
        EXPECT_LE(static_cast<int>(lower.shadows), static_cast<int>(higher.shadows));
        // A draw distance of 0 is no cap at all, the most costly.
        auto reach = [](float d) { return d > 0.0f ? d : std::numeric_limits<float>::infinity(); };
        EXPECT_LE(reach(lower.drawDistance), reach(higher.drawDistance));
    }
    EXPECT_EQ(levels.front().normalMapDistance, 0.0f) << "the lowest level still draws normal maps";
    EXPECT_GT(levels.back().normalMapDistance, 0.0f);

    engine::RenderQuality q;
    // Going up and back down shows that a level overwrites what the previous one set, rather than
    // only adding to it.
    for (int level : {0, highestLevel(), 0}) {
        ASSERT_TRUE(applyLevel(q, level));
        const QualityLevel& l = levels[static_cast<std::size_t>(level)];
        EXPECT_EQ(q.level, level);
        EXPECT_EQ(q.shadows, l.shadows);
        EXPECT_EQ(q.drawDistance, l.drawDistance);
        EXPECT_EQ(q.normalMapDistance, l.normalMapDistance);
        EXPECT_EQ(q.fixedDpiScaling, l.fixedDpiScaling);
    }
    EXPECT_FALSE(applyLevel(q, highestLevel() + 1));
    EXPECT_FALSE(applyLevel(q, -1));
}
