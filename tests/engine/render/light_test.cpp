// The tone curve every lit surface goes through: black must stay black (or night scenes
// lose their darkest values to grey) and it must never fall (or a brighter surface would
// draw darker than a dimmer one).
#include "engine/render/light.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::render::Tone;
using engine::render::toneCurve;

TEST(ToneCurve, KeepsBlackAndNeverFalls) {
    const Tone tones[] = {
        {},                                                                    // the default
        {.exposure = 1.0f, .contrast = 0.22f, .knee = 0.8f, .white = 0.97f},   // a day
        {.exposure = 0.95f, .contrast = 0.18f, .knee = 0.7f, .white = 0.92f},  // snow
        {.exposure = 1.3f, .contrast = 0.1f, .knee = 0.75f, .white = 0.95f},   // night
        {.exposure = 3.0f, .contrast = 1.0f, .knee = 0.1f, .white = 0.5f},     // extreme
        {.exposure = 1.0f, .contrast = 2.0f, .knee = 1.2f, .white = 0.6f},     // out of range
    };
    for (const Tone& t : tones) {
        EXPECT_EQ(toneCurve(0.0f, t), 0.0f);
        EXPECT_EQ(toneCurve(-0.5f, t), 0.0f) << "negative light reads as black";
        float last = 0.0f;
        for (int i = 1; i <= 4000; ++i) {
            const float x = static_cast<float>(i) * 0.001f;
            const float y = toneCurve(x, t);
            // Flat where it has saturated, up to a float's rounding.
            ASSERT_GE(y, last - 1e-6f)
                << "falls at " << x << " (exposure " << t.exposure << ", knee " << t.knee << ")";
            last = y;
        }
        EXPECT_LE(last, std::max(t.white, t.knee) + 0.001f) << "past the white";
    }
}

TEST(ToneCurve, TheDefaultChangesNothingBelowWhiteAndAShoulderHoldsHighlightsDown) {
    for (float x : {0.05f, 0.3f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(toneCurve(x, Tone{}), x, 1e-6f);
    const Tone snow{.exposure = 1.0f, .contrast = 0.0f, .knee = 0.7f, .white = 0.92f};
    EXPECT_NEAR(toneCurve(0.5f, snow), 0.5f, 1e-6f) << "below the knee is left alone";
    EXPECT_LT(toneCurve(1.5f, snow), 0.92f) << "bright snow rolls off below the white";
    EXPECT_GT(toneCurve(1.5f, snow), toneCurve(0.9f, snow)) << "and still keeps its steps";
}

}  // namespace
