#include "engine/mixer/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <stdexcept>
#include <thread>

#include "engine/base/log.h"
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
// itself otherwise, and the device hears of it like of any clip. It is made once, when
// first needed: nothing at registration, nothing for a backend that ignores samples.
TEST(ClipLibrary, RecipesAreKeptAndFoundByTheirRegisteredName) {
    engine::Audio audio;
    int made = 0;
    audio.registerRecipes({{"beep", [&made] {
                                ++made;
                                return tone("something else");
                            }}});
    EXPECT_EQ(made, 0);
    EXPECT_GT(audio.play("beep"), 0);
    EXPECT_EQ(made, 0) << "the null backend needs no samples";
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    ASSERT_NE(audio.clip("beep"), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(audio.clip("beep")->name, "beep");
    EXPECT_EQ(audio.clip("something else"), nullptr);
    EXPECT_TRUE(audio.clips().hasRecipe("beep"));
    EXPECT_GT(audio.play("beep"), 0);
    EXPECT_EQ(rec.played, std::vector<std::string>{"beep"});
    EXPECT_EQ(made, 1);
}

// Clips made on a worker: a loop asked for before its clip is made waits for it rather
// than playing nothing or garbage, and one stopped while waiting never starts; a one-shot
// does not wait behind the worker.
TEST(ClipLibrary, ALoopAskedForBeforeItsClipIsMadeStartsWhenItIs) {
    engine::Audio audio;
    Recorder rec;
    audio.setBackend(std::make_unique<RecordingBackend>(rec));
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> made{0};
    for (const char* name : {"music", "wind"})
        audio.registerRecipe(name, [open, &made, name] {
            open.wait();
            ++made;
            return tone(name);
        });
    audio.registerRecipe("click", [] { return tone("click"); });
    audio.clips().makeInBackground();

    const int music = audio.play("music", 0.5f, true);
    const int wind = audio.play("wind", 0.5f, true);
    EXPECT_GT(music, 0);
    EXPECT_TRUE(audio.isLooping(wind));
    EXPECT_GT(audio.play("click"), 0);
    audio.stop(wind);
    audio.advance(1.0 / 60.0);
    EXPECT_EQ(rec.played, std::vector<std::string>{"click"});
    EXPECT_EQ(made, 0);

    gate.set_value();
    ASSERT_NE(audio.clip("music"), nullptr);  // waits for the worker
    while (audio.clips().working()) std::this_thread::yield();
    audio.advance(1.0 / 60.0);
    audio.advance(1.0 / 60.0);
    EXPECT_EQ(rec.played, (std::vector<std::string>{"click", "music"}));
    EXPECT_TRUE(audio.isLooping(music));
    EXPECT_FALSE(audio.isLooping(wind));
    audio.stop(music);
    EXPECT_EQ(rec.stopped, std::vector<int>{2});
}

// A device opened on a worker: until it arrives the game plays on silently, and when it
// does, the loops still playing (not the one-shots, long over, nor stopped loops) go on
// at the listener's volume.
TEST(Audio, ADeviceOpenedOnAWorkerTakesOverThePlayingLoops) {
    engine::Audio audio;
    for (const char* name : {"menu", "wind", "click"}) audio.registerClip(tone(name));
    std::promise<std::unique_ptr<engine::AudioBackend>> device;
    audio.setBackendWhenReady(device.get_future());
    audio.setListenerVolume(0.4f);
    audio.playMusic("menu");
    const int wind = audio.play("wind", 1.0f, true);
    EXPECT_GT(audio.play("click"), 0);
    audio.stop(wind);
    audio.advance(0.1);
    EXPECT_TRUE(audio.backendPending());

    Recorder rec;
    device.set_value(std::make_unique<RecordingBackend>(rec, 7));
    audio.advance(0.1);
    EXPECT_FALSE(audio.backendPending());
    EXPECT_EQ(rec.played, std::vector<std::string>{"menu"});
    EXPECT_FLOAT_EQ(rec.master, 0.4f);
    EXPECT_EQ(audio.music(), "menu");
    audio.playMusic("menu");  // still the same tune: not restarted
    EXPECT_EQ(rec.played.size(), 1u);
    audio.stopMusic();
    EXPECT_EQ(rec.stopped, std::vector<int>{7});
}

// A device that does not open on its worker leaves the null backend, with the reason in
// the log when there is one.
TEST(Audio, ADeviceThatFailsOnItsWorkerLeavesSilence) {
    struct Case {
        const char* what;
        std::function<void(std::promise<std::unique_ptr<engine::AudioBackend>>&)> fail;
        const char* logged;
    };
    const Case cases[] = {
        {"no device",
         [](auto& p) { p.set_exception(std::make_exception_ptr(engine::AudioUnavailable("none here"))); },
         "no sound: none here"},
        {"broken", [](auto& p) { p.set_exception(std::make_exception_ptr(std::runtime_error("oops"))); },
         "warning: no sound: oops"},
        {"nothing", [](auto& p) { p.set_value(nullptr); }, nullptr},
    };
    for (const auto& c : cases) {
        engine::Audio audio;
        audio.registerClip(tone("menu"));
        std::promise<std::unique_ptr<engine::AudioBackend>> device;
        audio.setBackendWhenReady(device.get_future());
        const int music = audio.play("menu", 1.0f, true);
        c.fail(device);
        engine::processLog().clear();
        audio.advance(0.1);
        EXPECT_FALSE(audio.backendPending()) << c.what;
        EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio.backend()), nullptr) << c.what;
        EXPECT_TRUE(audio.isLooping(music)) << c.what;
        EXPECT_GT(audio.play("menu"), 0) << c.what;
        const auto& lines = engine::processLog().lines();
        if (c.logged)
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << c.what;
        else
            EXPECT_TRUE(lines.empty()) << c.what;
    }
}

}  // namespace
