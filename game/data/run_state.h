#pragma once
// What lives for the whole run of the app rather than for one scene. One object, kept in
// the engine's services, so every engine (and every test world) starts with its own.
#include <optional>

#include "engine/base/handle.h"
#include "engine/platform/data_directories.h"

namespace engine {
class Engine;
}

namespace ridgeline {

struct RunState {
    // The mission clock's time, shared by every clock across scene loads.
    float missionTimeLeft = 300.0f;
    bool missionClockStopped = true;
    // The enemy the last-bullet camera flies to: the last one killed.
    engine::ObjectRef bulletTarget;
    // The catalogue's directory search, kept while the platform stays the same.
    std::optional<engine::PersistentDataPaths> dataPaths;
    // The main menu has told the player that the profile was kept aside and started afresh.
    bool profileNoticeShown = false;
    bool profileSaveNoticeShown = false;  // ... and that the profile cannot be saved for now
};

// The engine's run state, created on first use.
RunState& runState(engine::Engine& engine);

}  // namespace ridgeline
