#pragma once
#include <cstdint>

#include "engine/base/math.h"

namespace ridgeline {

// A smooth random drift between about -1 and 1, one per shaken axis. It moves with game
// time, so it stands still while the game is paused.
class Noise {
public:
    // The start is drawn from `stream` (one of the engine's random streams), so two shaken
    // axes never move in step and a replay shakes as the run did.
    Noise(float speed, std::uint32_t stream);
    Noise(float speed, engine::Vec2 seed) : seed(seed), speed(speed) {}

    // Advances by `deltaTime` (the frame's game time) and reads the noise there.
    float read(float deltaTime);

    engine::Vec2 seed;
    float speed;
};

}  // namespace ridgeline
