#pragma once
#include <istream>

#include "apps/ridgeline/options.h"

namespace engine {
class Engine;
namespace ui {
class EventSystem;
}
}  // namespace engine

// Runs the game in a window (a script, when given, still advances fixed simulated frames).
int runWindowedSession(engine::Engine& engine, engine::ui::EventSystem& ui, const Options& options,
                       int startScene, std::istream* script, double frameTime);
