#pragma once
// A run kept as what reached the game from outside it: the profile it started from, the
// files it read, its seed, the run's options and, frame by frame, the frame time, the
// focus, the screen's size, the input state as the devices (or autoplay, or a script) left
// it and the controls code worked between frames. The game is deterministic from these, so
// playing them back gives the same run, bit for bit. Digests of the game's state taken as
// it was recorded let a replay tell when it no longer follows the run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/settings/settings.h"
#include "engine/ui/event_system.h"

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
    int displayWidth = 1280, displayHeight = 720;  // the screen in pixels: layout and aim follow it
    PendingInput input;
    std::vector<ui::ControlAction> actions;  // worked by code just before this frame
    bool operator==(const ReplayFrame&) const = default;
};

// The game's state as a frame began (or, at `frame` == the number of frames, after the
// last one): a replay that reaches another digest has left the run it plays.
struct ReplayCheck {
    std::uint32_t frame = 0;
    std::uint64_t digest = 0;
    bool operator==(const ReplayCheck&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string description;  // what was played, for a person ("level 12, campaign loadout")
    std::uint32_t startScene = 0;
    std::uint32_t seed = 0;
    std::int64_t wallClockMs = 0;  // the date and time the run began, ms since the epoch
    std::vector<std::pair<std::string, Settings::Value>> settings;  // sorted by key
    std::vector<std::pair<std::string, std::string>> files;         // name, content
    // Choices of the command line the run depends on ("ad-delay", "touch"), for the game to
    // set again.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<ReplayFrame> frames;
    std::vector<ui::ControlAction> endActions;  // worked after the last frame
    std::vector<ReplayCheck> checks;            // by frame, ascending
    bool operator==(const Replay&) const = default;
};

// How often a recording takes a digest of the game's state.
inline constexpr std::uint32_t replayCheckEvery = 30;

// What a digest covers: the scene, the game clock, every object's name, whether it is
// active, where it stands and which way it faces, and the profile's numbers (its texts
// hold paths and stamps).
std::uint64_t stateDigest(Engine& engine);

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

// Records each frame the engine runs while it lives, and the controls code works through
// `ui` between frames. The engine and `ui` must outlive it.
class ReplayRecorder {
public:
    ReplayRecorder(Engine& engine, Replay header, ui::EventSystem* ui = nullptr);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    const Replay& replay() const { return replay_; }
    // Stops recording; further frames are not kept.
    Replay finish();

private:
    Engine& engine_;
    ui::EventSystem* ui_;
    Replay replay_;
    std::vector<ui::ControlAction> pending_;
    bool recording_ = true;
};

// Puts each recorded frame's input, focus and screen size in place as the engine begins
// it, whatever the devices or autoplay wrote, works the recorded controls through `ui`
// before the frame they preceded, and compares the game's state with the recorded
// digests. The engine and `ui` must outlive it.
class ReplayPlayer {
public:
    ReplayPlayer(Engine& engine, Replay replay, ui::EventSystem* ui = nullptr);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool done() const { return next_ >= replay_.frames.size(); }
    // The frame time the next frame was recorded with; 0 once done.
    double nextFrameTime() const;
    // Runs the next recorded frame with its recorded time; false once every frame has been
    // played. After the last one it works the controls recorded after it and checks the
    // end state.
    bool step();
    std::size_t framesPlayed() const { return next_; }
    const Replay& replay() const { return replay_; }
    // The first place the replay left the run, for a person; empty while it follows it.
    const std::string& divergence() const { return divergence_; }

private:
    void perform(const std::vector<ui::ControlAction>& actions, std::size_t beforeFrame);
    void check(std::size_t frame);
    void diverged(std::size_t frame, const std::string& what);

    Engine& engine_;
    ui::EventSystem* ui_;
    Replay replay_;
    std::size_t next_ = 0;
    std::size_t nextCheck_ = 0;
    double played_ = 0.0;  // seconds of recorded time played
    std::string divergence_;
    bool armed_ = false;
};

}  // namespace engine::automation
