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

}  // namespace
