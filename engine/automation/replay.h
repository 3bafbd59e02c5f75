#pragma once
// A run kept as what reached the game from outside it: the profile it started from, the
// files it read, its seed and, frame by frame, the frame time, the focus and the input
// state as the devices (or autoplay, or a script) left it. The game is deterministic from
// these, so playing them back gives the same run, bit for bit.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/settings/settings.h"

namespace engine {
class Engine;
}

namespace engine::automation {

// A replay that cannot be read or played: the message says why, for a person.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayFrame {
    double frameTime = 0.0;
    bool focus = true;
    PendingInput input;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string description;  // what was played, for a person ("level 12, campaign loadout")
    std::uint32_t startScene = 0;
    std::uint32_t seed = 0;
    std::int64_t wallClockMs = 0;  // the date and time the run began, ms since the epoch
    std::vector<std::pair<std::string, Settings::Value>> settings;  // sorted by key
    std::vector<std::pair<std::string, std::string>> files;         // name, content
    std::vector<ReplayFrame> frames;
    bool operator==(const Replay&) const = default;
};

// Hostile files are refused before they can make the reader allocate much.
inline constexpr std::size_t maxReplayBytes = 512u << 20;
inline constexpr std::size_t maxReplayFrames = 10'000'000;

std::string encodeReplay(const Replay& replay);
// Throws ReplayError for anything but a replay this format reads. The version is not
// checked here: see checkReplayVersion.
Replay decodeReplay(std::string_view bytes);
// Refuses a replay recorded by another version of the game, whose rules may differ.
void checkReplayVersion(const Replay& replay, std::string_view gameVersion);

// Written through the atomic writer; read with the bounded reader. Both throw ReplayError.
void saveReplay(const std::filesystem::path& path, const Replay& replay);
Replay loadReplay(const std::filesystem::path& path);

// Every profile value, sorted, for a replay's header.
std::vector<std::pair<std::string, Settings::Value>> settingsSnapshot(const Settings& settings);

// Records each frame the engine runs while it lives. The engine must outlive it.
class ReplayRecorder {
public:
    ReplayRecorder(Engine& engine, Replay header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    const Replay& replay() const { return replay_; }
    // Stops recording; further frames are not kept.
    Replay finish();

private:
    Engine& engine_;
    Replay replay_;
    bool recording_ = true;
};

// Puts each recorded frame's input in place as the engine begins it, whatever the devices
// or autoplay wrote. The engine must outlive it.
class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const { return next_ >= replay_.frames.size(); }
    // The frame time the next frame was recorded with; 0 once done.
    double nextFrameTime() const;
    // Runs the next recorded frame; false once every frame has been played.
    bool step();
    std::size_t framesPlayed() const { return next_; }
    const Replay& replay() const { return replay_; }

private:
    Engine& engine_;
    Replay replay_;
    std::size_t next_ = 0;
    bool armed_ = false;
};

}  // namespace engine::automation
