#pragma once
#include <istream>

#include "apps/ridgeline/options.h"

namespace engine {
class Engine;
namespace ui {
class EventSystem;
}
namespace automation {
class ReplayPlayer;
}
}  // namespace engine

// Runs the game in a window (a script, when given, still advances fixed simulated frames;
// a replay, when given, plays each frame with the time it was recorded with).
int runWindowedSession(engine::Engine& engine, engine::ui::EventSystem& ui, const Options& options,
                       int startScene, std::istream* script, double frameTime,
                       engine::automation::ReplayPlayer* replay);
