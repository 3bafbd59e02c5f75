#pragma once
#include <string>

namespace engine {
class Engine;
}

namespace ridgeline {

struct GameOptions {
    // Seconds of real time until a requested interstitial has loaded; negative: never.
    double adLoadDelay = 3.0;
};

// Installs the scenes, built-in resources and services of the game into an engine.
void installGame(engine::Engine& engine, const GameOptions& options);

}  // namespace ridgeline
