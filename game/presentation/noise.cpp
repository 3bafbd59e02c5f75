#include "game/presentation/noise.h"

#include <glm/gtc/noise.hpp>
#include <random>

namespace ridgeline {

Noise::Noise(float speed, std::uint32_t stream) : speed(speed) {
    std::mt19937 rng(stream);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float x = unit(rng);
    seed = engine::Vec2(x, unit(rng));
}

float Noise::read(float deltaTime) {
    seed += engine::Vec2(1.0f, 1.0f) * speed * deltaTime;
    // GLM's Perlin noise already spans -1..1: the same as 2n - 1 for a noise n in 0..1.
    return glm::perlin(seed);
}

}  // namespace ridgeline
