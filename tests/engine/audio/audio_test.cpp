#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/testing/world.h"

namespace {

// Records what reaches the device.
struct Recorder {
    std::vector<std::string> played;
    std::vector<int> stopped;
    float master = -1.0f;
};

class RecordingBackend : public engine::AudioBackend {
public:
    explicit RecordingBackend(Recorder& r, int firstVoice = 1) : r_(r), next_(firstVoice - 1) {}
    int play(const engine::Clip& clip, float, bool) override {
        r_.played.push_back(clip.name);
        return ++next_;
    }
    void stop(int voice) override { r_.stopped.push_back(voice); }
    void setMasterVolume(float v) override { r_.master = v; }

private:
    Recorder& r_;
    int next_;
};

engine::Clip tone(const std::string& name) {
    return {name, std::vector<float>(441, 0.1f), 44100};
}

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

class AudioSourceTest : public ::testing::Test {
protected:
    Recorder rec;  // outlives the world, whose backend writes into it until the end
    engine::testing::World world;
    engine::AudioSource* source = nullptr;
    void SetUp() override {
        auto& audio = world.engine().audio();
        audio.setBackend(std::make_unique<RecordingBackend>(rec));
        audio.registerClip(tone("click"));
        audio.registerClip(tone("ambient"));
        world.loadScene([this](engine::Scene& s) {
            source = &s.createObject("Speaker").addComponent<engine::AudioSource>();
            source->clip = "ambient";
            source->loop = true;
            source->playOnEnable = true;
        });
        world.frame();
    }
};

TEST_F(AudioSourceTest, OneShotsAreCountedAndUnknownClipsPlayNothing) {
    auto& audio = world.engine().audio();
    source->playOneShot("click");
    source->playOneShot("click", 0.5f);
    EXPECT_EQ(audio.playCount("click"), 2);
    const int lines = static_cast<int>(engine::log().lines().size());
    source->playOneShot("clik");
    EXPECT_EQ(audio.playCount("clik"), 0);
    EXPECT_EQ(std::count(rec.played.begin(), rec.played.end(), "clik"), 0);
    EXPECT_GT(static_cast<int>(engine::log().lines().size()), lines);  // a warning names it
}

TEST_F(AudioSourceTest, ALoopPlaysWhileItsObjectIsActiveAndStopsWithIt) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(world.engine().audio().playCount("ambient"), 1);
    source->object().setActive(false);
    world.frame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(rec.stopped.size(), 1u);
    source->object().setActive(true);
    world.frame();
    EXPECT_TRUE(source->isPlaying());
    world.loadScene({});  // the scene goes: its loop must not play on
    EXPECT_EQ(rec.stopped.size(), 2u);
}

}  // namespace
