/*
 * Synthesises the game's clips once and measures the samples themselves: length, peak, loop seam,
 * share of high frequencies and how the ambient clips differ. The tests share that one set through
 * a static pointer and only read it. A table of names and lengths is checked in both directions,
 * so a clip added to or removed from the synthesiser needs the same change there. The spectrum
 * tests compare squared samples before and after filtering, so their results are ratios that do
 * not depend on a clip's volume.
 */
#include "game/presentation/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/mixer/synth.h"

namespace {

// Allowed length of a clip, with both ends included.
struct Expected {
    float minSeconds, maxSeconds;
};

// Returns the same map on each call. Callers compare an iterator from one call with end() from
// another, which is valid only within a single container.
const std::map<std::string, Expected>& expected() {
    static const std::map<std::string, Expected> e{
        {"click", {0.02f, 0.2f}},         {"bonus", {0.4f, 2.0f}},
        {"shot_rifle", {0.2f, 1.0f}},     {"shot_shotgun", {0.3f, 1.5f}},
        {"shot_sniper", {0.4f, 2.0f}},    {"shot_enemy", {0.2f, 1.0f}},
        {"impact_metal", {0.1f, 1.0f}},   {"impact_flesh", {0.1f, 1.0f}},
        {"step1", {0.1f, 0.5f}},          {"step2", {0.1f, 0.5f}},
        {"ambient_wind", {3.0f, 12.0f}},  {"ambient_night", {3.0f, 12.0f}},
        {"music_menu", {3.0f, 12.0f}},    {"music_battle", {3.0f, 12.0f}},
        {"ambient_birds", {3.0f, 12.0f}}, {"ambient_stream", {3.0f, 12.0f}},
        {"ambient_storm", {3.0f, 12.0f}}, {"hit_tick", {0.03f, 0.2f}},
        {"hit_head", {0.03f, 0.2f}},      {"kill_confirm", {0.1f, 0.5f}},
        {"shot_pistol", {0.15f, 1.0f}},   {"shot_carbine", {0.2f, 1.0f}},
        {"shot_lmg", {0.2f, 1.0f}},       {"shot_shotgun_auto", {0.3f, 1.5f}},
    };
    return e;
}

class GameSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clips = new std::vector<engine::Clip>(ridgeline::synthesiseGameSounds()); }
    static void TearDownTestSuite() { delete clips; }
    static std::vector<engine::Clip>* clips;
    // Decides which check a clip's ends get: silence at both for a one-shot, a matching seam for a
    // loop.
    static bool isLoop(const std::string& name) {
        const auto& loops = ridgeline::gameLoopNames();
        return std::find(loops.begin(), loops.end(), name) != loops.end();
    }
};
std::vector<engine::Clip>* GameSounds::clips = nullptr;

TEST_F(GameSounds, EveryClipIsThereWithASensibleLengthAndLevel) {
    std::map<std::string, int> seen;
    for (const auto& c : *clips) {
        SCOPED_TRACE(c.name);
        // Counted, not just marked, so a name that occurs twice fails below as 2 and an absent one
        // as 0.
        ++seen[c.name];
        auto it = expected().find(c.name);
        // Ends the test on an unknown name, because the length checks would otherwise dereference
        // end().
        ASSERT_NE(it, expected().end()) << "unexpected clip";
        EXPECT_EQ(c.sampleRate, engine::synth::sampleRate);
        EXPECT_GE(c.seconds(), it->second.minSeconds);
        EXPECT_LE(c.seconds(), it->second.maxSeconds);
        float peak = 0.0f;
        bool finite = true;
        for (float s : c.samples) {
            // Tracked apart from the peak: std::max(peak, NaN) gives back the peak, so a NaN
            // sample would not show there.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GE(peak, 0.2f) << "too quiet to hear";
        if (!isLoop(c.name)) {
            // One-shots start and stop at silence: no click at either end.
            EXPECT_LT(std::fabs(c.samples.front()), 0.01f);
            EXPECT_LT(std::fabs(c.samples.back()), 0.01f);
        }
    }
    for (const auto& [name, e] : expected()) EXPECT_EQ(seen[name], 1) << name;
}

// The step from the last sample back to the first is no bigger than the steps inside the
// loop, so the seam cannot be heard.
TEST_F(GameSounds, LoopsRunOnWithoutASeam) {
    for (const auto& c : *clips) {
        if (!isLoop(c.name)) continue;
        SCOPED_TRACE(c.name);
        std::vector<float> steps;
        for (std::size_t i = 1; i < c.samples.size(); ++i)
            steps.push_back(std::fabs(c.samples[i] - c.samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The 99th percentile is used instead of the largest step, so a few odd jumps cannot
        // loosen the limit: of 1000 sorted steps it takes index 990. The multiplication comes
        // first because 99 / 100 is 0 in integers.
        const float typicalLarge = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(c.samples.front() - c.samples.back()), typicalLarge);
    }
}

// Harsh sounds carry much of their energy in the top octaves; ours keep most below 6 kHz.
TEST_F(GameSounds, NoneIsHarsh) {
    for (const auto& c : *clips) {
        SCOPED_TRACE(c.name);
        // The filter carries state from sample to sample, so each clip gets a new one.
        engine::synth::HighPass hp(6000.0f);
        double total = 0.0, high = 0.0;
        for (float s : c.samples) {
            const float h = hp(s);
            total += double(s) * s;
            high += double(h) * h;
        }
        // A silent clip would make the share below 0 / 0.
        ASSERT_GT(total, 0.0);
        // Crickets sing around 4-5 kHz by nature; everything else stays darker.
        EXPECT_LT(high / total, c.name == "ambient_night" ? 0.4 : 0.2);
    }
}

TEST_F(GameSounds, SynthesisIsDeterministicAndRegistersEveryClip) {
    // A second full run is compared sample for sample with the shared one, so any noise in the
    // synthesis has to repeat exactly.
    const auto again = ridgeline::synthesiseGameSounds();
    ASSERT_EQ(again.size(), clips->size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].samples, (*clips)[i].samples) << again[i].name;

    engine::Audio audio;
    ridgeline::registerGameSounds(audio);
    for (const auto& [name, e] : expected()) EXPECT_NE(audio.clip(name), nullptr) << name;
}

// The three ambient set-ups a battle picks between must be told apart by ear: each is the
// loudest of the three in its own part of the spectrum (thunder low, water in the middle,
// birdsong high).
TEST_F(GameSounds, AmbientSetUpsEachOwnTheirPartOfTheSpectrum) {
    // Gives the share of a clip's energy between two frequencies, from 0 for none upwards. The low
    // pass is applied twice to make the upper edge steeper.
    auto bandShare = [](const engine::Clip& c, float lowHz, float highHz) {
        engine::synth::HighPass hp(lowHz);
        engine::synth::LowPass lp1(highHz), lp2(highHz);
        double total = 0.0, band = 0.0;
        for (float s : c.samples) {
            const float b = lp2(lp1(hp(s)));
            total += double(s) * s;
            band += double(b) * b;
        }
        return band / total;
    };
    std::map<std::string, const engine::Clip*> byName;
    // These point into the shared vector and stay valid because no test changes it.
    for (const auto& c : *clips) byName[c.name] = &c;
    const engine::Clip* birds = byName["ambient_birds"];
    const engine::Clip* stream = byName["ambient_stream"];
    const engine::Clip* storm = byName["ambient_storm"];
    // Looking up an absent name with [] yields a null pointer, which is caught here before it is
    // used.
    ASSERT_TRUE(birds && stream && storm);
    struct Band {
        float low, high;
        const engine::Clip* owner;
    };
    for (const Band& b :
         {Band{20.0f, 150.0f, storm}, Band{500.0f, 1500.0f, stream}, Band{2500.0f, 4500.0f, birds}}) {
        SCOPED_TRACE(b.owner->name);
        for (const engine::Clip* other : {birds, stream, storm})
            if (other != b.owner) {
                // The owner must lead by 30 percent: against a rival share of 0.10 it needs more
                // than 0.13.
                EXPECT_GT(bandShare(*b.owner, b.low, b.high), 1.3 * bandShare(*other, b.low, b.high))
                    << other->name;
            }
    }
}

}  // namespace
