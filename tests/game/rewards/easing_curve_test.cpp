#include "game/rewards/easing_curve.h"

#include <gtest/gtest.h>

using ridgeline::EasingCurve;

TEST(EasingCurve, EveryWheelCurveRunsFromZeroToExactlyOne) {
    const auto& curves = ridgeline::wheelCurves();
    ASSERT_GE(curves.size(), 3u);
    for (const EasingCurve& c : curves) {
        EXPECT_EQ(c.evaluate(0.0f), 0.0f) << c.name;
        EXPECT_EQ(c.evaluate(1.0f), 1.0f) << c.name;
        EXPECT_EQ(c.evaluate(1.7f), 1.0f) << c.name;
        EXPECT_EQ(c.evaluate(-0.5f), 0.0f) << c.name;
        // No wild swings: a curve may run a little past the end and settle back.
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = c.evaluate(static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, -0.001f) << c.name;
            EXPECT_LE(v, 1.05f) << c.name;
            if (i <= 50) {
                EXPECT_GE(v, last) << c.name << " turns back early at " << i;
            }
            last = v;
        }
        EXPECT_GT(c.evaluate(0.5f), 0.5f) << c.name << ": a wheel slows down towards its stop";
    }
}

TEST(EasingCurve, KeysJoinSmoothly) {
    // A straight line through two keys with matching slopes is the identity.
    EasingCurve line{"line", {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}};
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(line.evaluate(t), t, 1e-6f);
    // Flat slopes make the smoothstep; a middle key is passed exactly.
    EasingCurve smooth{"smooth",
                       {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.8f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};
    EXPECT_FLOAT_EQ(smooth.evaluate(0.5f), 0.8f);
    EXPECT_NEAR(smooth.evaluate(0.25f), 0.4f, 1e-6f);
}
