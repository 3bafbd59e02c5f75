// Listens to the real game: each test runs an end-to-end script headless with
// --audio-capture and checks what a player would have heard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/presentation/game_sounds.h"

namespace fs = std::filesystem;

namespace {

constexpr int rate = 44100;
constexpr double frame = 1.0 / 60.0;

std::vector<float> readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                           (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        samples.push_back(static_cast<float>(v) / 32767.0f);
    }
    return samples;
}

// Runs tests/e2e/audio/NAME.script and returns the captured mix.
std::vector<float> hear(const std::string& name) {
    const fs::path wav =
        fs::temp_directory_path() / ("ridgeline-capture-" + name + "-" + std::to_string(getpid()) + ".wav");
    const std::string command = std::string("'") + E2E_DIR + "/run_script.sh' '" + GAME + "' '" + E2E_DIR +
                                "/audio/" + name + ".script' --audio-capture '" + wav.string() +
                                "' >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto samples = readWav(wav);
    fs::remove(wav);
    return samples;
}

float peak(const std::vector<float>& s, double from, double to) {
    float p = 0.0f;
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate));
    for (std::size_t i = a; i < b; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

float rms(const std::vector<float>& s, double from, double to) {
    double sum = 0.0;
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate));
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
    return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0.0f;
}

// The onsets below are found in windows of this length, so they may lead by one.
constexpr double window = 1.0 / 500;

// Times where the 2 ms envelope rises past `threshold` after staying below it for 50 ms.
std::vector<double> onsets(const std::vector<float>& s, float threshold) {
    std::vector<double> at;
    const auto step = static_cast<std::size_t>(window * rate);
    double quietSince = 0.0;
    bool loud = true;
    for (std::size_t i = 0; i + step <= s.size(); i += step) {
        const double t = static_cast<double>(i) / rate;
        const bool now = peak(s, t, t + window) > threshold;
        if (now && !loud && t - quietSince >= 0.05) at.push_back(t);
        if (!now && loud) quietSince = t;
        loud = now;
    }
    return at;
}

}  // namespace

// The fire press is applied in the frame after the first second; the shot must be loud,
// and start within that frame.
TEST(HeardInGame, AShotIsALoudTransientWithinAFrameOfTheFirePress) {
    auto s = hear("shot");
    ASSERT_GE(s.size(), static_cast<std::size_t>(1.4 * rate));
    const float before = rms(s, 0.5, 1.0);
    EXPECT_GT(peak(s, 1.0, 1.0 + frame), 0.3f) << "no loud sound in the frame of the press";
    EXPECT_GT(rms(s, 1.0, 1.0 + frame), 8.0f * before + 0.02f) << "not a transient over what came before";
    auto first = onsets(s, 0.3f);
    ASSERT_FALSE(first.empty());
    EXPECT_GE(first.front(), 1.0 - window);
    EXPECT_LT(first.front(), 1.0 + frame);
}

TEST(HeardInGame, SoundOffIsSilence) {
    auto s = hear("silence");
    ASSERT_GE(s.size(), static_cast<std::size_t>(1.4 * rate));
    EXPECT_EQ(peak(s, 0.0, 2.0), 0.0f);
}

// Where the menu tune wraps, the waveform moves no more from one sample to the next than
// it does anywhere inside the tune: no click at the seam.
TEST(HeardInGame, TheMenuMusicLoopsWithoutAClick) {
    auto s = hear("menu_music");
    const engine::Clip* tune = nullptr;
    const auto clips = ridgeline::synthesiseGameSounds();
    for (const auto& c : clips)
        if (c.name == "music_menu") tune = &c;
    ASSERT_NE(tune, nullptr);
    std::size_t start = 0;
    while (start < s.size() && s[start] == 0.0f) ++start;
    const std::size_t seam = start + tune->samples.size();
    ASSERT_LT(seam + rate / 10, s.size()) << "the run ended before the first loop";
    float inside = 0.0f, atSeam = 0.0f;
    for (std::size_t i = start + 1; i < seam - rate / 100; ++i)
        inside = std::max(inside, std::fabs(s[i] - s[i - 1]));
    for (std::size_t i = seam - rate / 100; i < seam + rate / 100; ++i)
        atSeam = std::max(atSeam, std::fabs(s[i] - s[i - 1]));
    EXPECT_GT(inside, 0.0f);
    EXPECT_LE(atSeam, inside) << "a step at the seam larger than any inside the tune";
    EXPECT_GT(rms(s, static_cast<double>(seam) / rate, static_cast<double>(seam) / rate + 0.5), 0.01f)
        << "the music stopped at the end of its first loop";
}

TEST(HeardInGame, TheMenuClickPlaysOncePerPress) {
    auto s = hear("menu_clicks");
    auto at = onsets(s, 0.05f);
    ASSERT_EQ(at.size(), 3u) << "three presses";
    const double pressed[] = {0.5, 1.0, 1.5};
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], pressed[i] - window);
        EXPECT_LT(at[i], pressed[i] + frame);
    }
}
