#include "engine/mixer/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/mixer/recording_backend.h"

namespace {

using engine::testing::Recorder;
using engine::testing::RecordingBackend;
using engine::testing::tone;

TEST(Audio, ListenerVolumeIsClampedAndIgnoresNaN) {
    engine::Audio audio;
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f},
                                             {1.7f, 1.0f}, {0.0f, 0.0f},
                                             {1.0f, 1.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (auto [in, out] : cases) {
        audio.setListenerVolume(in);
        EXPECT_FLOAT_EQ(audio.listenerVolume(), out) << "set " << in;
        EXPECT_FLOAT_EQ(rec.master, out) << "device after " << in;
    }
    audio.setListenerVolume(0.3f);
    audio.setListenerVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.3f);
    EXPECT_FLOAT_EQ(rec.master, 0.3f);
}

TEST(Audio, MusicKeepsPlayingWhenAskedAgainAndSwitchesCleanly) {
    engine::Audio audio;
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    audio.registerClip(tone("menu"));
    audio.registerClip(tone("battle"));
    audio.playMusic("menu");
    audio.playMusic("menu");
    EXPECT_EQ(audio.playCount("menu"), 1);
    audio.playMusic("battle");
    EXPECT_EQ(rec.stopped, std::vector<int>{1});
    EXPECT_EQ(audio.music(), "battle");
    audio.playMusic("no such tune");
    EXPECT_EQ(audio.music(), "");
    EXPECT_EQ(rec.stopped, (std::vector<int>{1, 2}));
}

// A voice id from a backend that has been replaced must not stop the new backend's sounds.
TEST(Audio, StaleVoicesNeverStopSoundsOfANewBackend) {
    engine::Audio audio;
    audio.registerClip(tone("wind"));
    const int old = audio.play("wind", 1.0f, true);
    ASSERT_GT(old, 0);
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    const int fresh = audio.play("wind", 1.0f, true);
    audio.stop(old);
    EXPECT_TRUE(rec.stopped.empty());
    audio.stop(fresh);
    EXPECT_EQ(rec.stopped, std::vector<int>{1});
}

}  // namespace

namespace {

// A recipe is found by the name it was registered under even when the clip it makes names
// itself otherwise, and the device hears of it like of any clip.
TEST(ClipLibrary, RecipesAreKeptAndFoundByTheirRegisteredName) {
    engine::Audio audio;
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    int made = 0;
    audio.registerRecipes({{"beep", [&made] {
                                ++made;
                                return tone("something else");
                            }}});
    EXPECT_EQ(made, 1);
    ASSERT_NE(audio.clip("beep"), nullptr);
    EXPECT_EQ(audio.clip("beep")->name, "beep");
    EXPECT_EQ(audio.clip("something else"), nullptr);
    EXPECT_TRUE(audio.clips().hasRecipe("beep"));
    EXPECT_GT(audio.play("beep"), 0);
    EXPECT_EQ(rec.played, std::vector<std::string>{"beep"});
}

}  // namespace
