#include "engine/mixer/sdl/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/mixer/synth.h"

namespace {

// Long enough that a loop is still playing when the next clip starts.
void registerTones(engine::Audio& audio) {
    for (const char* name : {"click", "music_menu", "ambient_wind", "shot_rifle"}) {
        engine::Clip c{name, {}, engine::synth::sampleRate};
        engine::synth::Sine sine(440.0f);
        for (int i = 0; i < engine::synth::sampleRate; ++i) c.samples.push_back(0.3f * sine.next());
        audio.registerClip(std::move(c));
    }
}

// SDL reads the driver name when the audio subsystem starts.
struct DriverScope {
    explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioBackend, WithoutADeviceTheGameFallsBackToSilence) {
    DriverScope scope("no-such-driver");
    auto backend = engine::createSdlAudioBackend();
    ASSERT_NE(backend, nullptr);
    EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(backend.get()), nullptr);

    engine::Audio audio;
    audio.setBackend(std::move(backend));
    registerTones(audio);
    EXPECT_GT(audio.play("click"), 0);  // bookkeeping goes on as with sound
}

TEST(SdlAudioBackend, PlaysStopsAndRunsOutOfVoicesGracefully) {
    DriverScope scope("dummy");
    auto backend = engine::SdlAudioBackend::open(2);
    if (!backend) GTEST_SKIP() << "SDL has no dummy audio driver here";
    engine::Audio audio;
    engine::SdlAudioBackend* device = backend.get();
    audio.setBackend(std::move(backend));
    registerTones(audio);
    EXPECT_GT(device->deviceFrequency(), 0);

    const int music = audio.play("music_menu", 0.8f, true);
    const int wind = audio.play("ambient_wind", 0.5f, true);
    EXPECT_GT(music, 0);
    EXPECT_GT(wind, 0);
    EXPECT_EQ(audio.play("shot_rifle"), 0);  // both voices busy: dropped, not queued
    audio.stop(music);
    EXPECT_GT(audio.play("shot_rifle"), 0);  // the freed voice is used again
    audio.setListenerVolume(0.25f);
    audio.setPaused(true);
    audio.setPaused(false);
    audio.stop(wind);
}

// Opened on a worker: the device takes over the menu music when it arrives, and once it
// holds its own copy the float samples are freed and never made again for it.
TEST(SdlAudioBackend, OpenedOnAWorkerTakesOverAndFreesTheFloatSamples) {
    DriverScope scope("dummy");
    engine::Audio audio;
    int made = 0;
    audio.registerRecipe("music_menu", [&made] {
        ++made;
        engine::Clip c{"music_menu", std::vector<float>(engine::synth::sampleRate, 0.2f),
                       engine::synth::sampleRate};
        return c;
    });
    audio.setBackendWhenReady(engine::openSdlAudioBackendInBackground(4));
    audio.playMusic("music_menu");
    audio.settleBackend();
    if (dynamic_cast<engine::NullAudioBackend*>(&audio.backend()))
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    ASSERT_NE(audio.clip("music_menu"), nullptr);  // made, or waited for on the worker
    audio.advance(0.01);
    EXPECT_FALSE(audio.backend().needsSamples("music_menu"));
    EXPECT_EQ(audio.clips().ready("music_menu"), nullptr);
    EXPECT_EQ(audio.music(), "music_menu");
    audio.stopMusic();
    EXPECT_GT(audio.play("music_menu"), 0);
    EXPECT_EQ(made, 1);
}

TEST(SdlAudioBackend, ADeviceThatFailsOnItsWorkerLeavesSilence) {
    DriverScope scope("no-such-driver");
    engine::Audio audio;
    registerTones(audio);
    audio.setBackendWhenReady(engine::openSdlAudioBackendInBackground());
    const int music = audio.play("music_menu", 0.8f, true);
    audio.settleBackend();
    EXPECT_FALSE(audio.backendPending());
    EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio.backend()), nullptr);
    EXPECT_TRUE(audio.isLooping(music));
    EXPECT_GT(audio.play("click"), 0);
}

}  // namespace
