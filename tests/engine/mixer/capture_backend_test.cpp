// The captured mix: what a listener hears, frame by frame in simulated time.
#include "engine/mixer/capture_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/testing/scratch_files.h"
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

namespace {
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

// Streamed to the file block by block: the same samples as in memory, the sizes patched in
// at the end, nothing at the path until the capture is finished.
TEST(CaptureAudio, StreamsToTheFileAndWritesItsSizesAtTheEnd) {
    namespace fs = std::filesystem;
    auto dir = engine::testing::scratchDirectory("capture-stream");
    const fs::path wav = dir / "out.wav";
    CaptureAudioBackend capture;
    capture.advance(0.01);  // before the file opens: kept and written first
    ASSERT_TRUE(capture.streamTo(wav));
    capture.clipRegistered(constant("hum", 0.5f, 100));
    capture.play(constant("hum", 0.5f, 100), 1.0f, true);
    capture.advance(2.0);  // longer than a block
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_TRUE(capture.samples().empty()) << "streamed, not held";
    ASSERT_TRUE(capture.finish());

    const std::string bytes = engine::testing::fileBytes(wav);
    const std::uint64_t samples = capture.sampleCount();
    EXPECT_EQ(samples, 441u + 88200u);
    ASSERT_EQ(bytes.size(), 44 + 2 * samples);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), 36 + 2 * samples);
    EXPECT_EQ(le32(bytes, 40), 2 * samples);
    auto sampleAt = [&](std::size_t i) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + 2 * i]) |
                                         (static_cast<unsigned char>(bytes[45 + 2 * i]) << 8));
    };
    EXPECT_EQ(sampleAt(100), 0) << "silence before the loop";
    EXPECT_EQ(sampleAt(441 + 70000), 16384) << "the loop, past the first block";
    fs::remove_all(dir);
}

// A run longer than a WAV's 32-bit sizes can count is refused before anything is mixed
// (no gigabytes written), the file is not put in place and nothing is left beside it; a
// path that is not a plain file is refused when the capture starts.
TEST(CaptureAudio, RefusesWhatAWavCannotHold) {
    namespace fs = std::filesystem;
    auto dir = engine::testing::scratchDirectory("capture-long");
    const fs::path wav = dir / "out.wav";
    EXPECT_NEAR(CaptureAudioBackend::maxSeconds, 48695.8, 0.1);
    CaptureAudioBackend longer;
    ASSERT_TRUE(longer.streamTo(wav));
    longer.advance(1.0);
    longer.advance(CaptureAudioBackend::maxSeconds);
    EXPECT_TRUE(longer.tooLong());
    EXPECT_EQ(longer.sampleCount(), 44100u) << "nothing mixed past the limit";
    EXPECT_FALSE(longer.finish());
    EXPECT_FALSE(fs::exists(wav));
    EXPECT_TRUE(fs::is_empty(dir)) << "the temporary file was left";

    CaptureAudioBackend huge;
    huge.advance(1e300);  // no overflow on the way to the refusal
    EXPECT_TRUE(huge.tooLong());

    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0644), 0);
    CaptureAudioBackend toFifo;
    EXPECT_FALSE(toFifo.streamTo(dir / "pipe.wav"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.wav"));
    fs::remove_all(dir);
}
