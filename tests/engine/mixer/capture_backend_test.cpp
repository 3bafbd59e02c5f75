// The captured mix: what a listener hears, frame by frame in simulated time.
#include "engine/mixer/capture_backend.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

using engine::CaptureAudioBackend;

namespace {
engine::Clip constant(const std::string& name, float value, int samples) {
    engine::Clip c;
    c.name = name;
    c.samples.assign(static_cast<std::size_t>(samples), value);
    return c;
}
}  // namespace

// A tiny world whose one-shot and loop are mixed as frames pass: volumes and the
// listener volume scale, a one-shot ends, a loop wraps and stops, a pause holds.
TEST(CaptureAudio, MixesVoicesInSimulatedTime) {
    engine::testing::World world(std::nullopt, 0.01);  // 441 samples a frame
    auto& audio = world.engine().audio();
    auto owned = std::make_unique<CaptureAudioBackend>();
    CaptureAudioBackend* capture = owned.get();
    audio.setBackend(std::move(owned));
    audio.registerClip(constant("shot", 0.5f, 441));
    audio.registerClip(constant("hum", 0.25f, 100));
    world.loadScene([](engine::Scene&) {});

    world.frame();  // silence before anything plays
    audio.play("shot", 0.5f);
    const int hum = audio.play("hum", 1.0f, true);
    world.frame();
    audio.setListenerVolume(0.5f);
    world.frame();
    audio.stop(hum);
    audio.setPaused(true);
    world.frame();
    audio.setPaused(false);
    world.frame();

    const auto& s = capture->samples();
    ASSERT_EQ(s.size(), 5u * 441u);
    EXPECT_EQ(s[100], 0.0f);
    EXPECT_FLOAT_EQ(s[441], 0.25f + 0.25f) << "shot at half volume plus the loop";
    EXPECT_FLOAT_EQ(s[441 + 440], 0.5f);
    EXPECT_FLOAT_EQ(s[2 * 441 + 10], 0.125f) << "the shot ended; the loop wrapped at half listener volume";
    EXPECT_EQ(s[3 * 441 + 10], 0.0f) << "paused";
    EXPECT_EQ(s[4 * 441 + 10], 0.0f) << "the loop was stopped";
}
