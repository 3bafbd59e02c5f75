#include "game/presentation/noise.h"

#include <glm/gtc/noise.hpp>
#include <random>

namespace ridgeline {

namespace {
float unitRandom() {
    static std::mt19937 rng{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}
}  // namespace

Noise::Noise(float speed) : seed(unitRandom(), unitRandom()), speed(speed) {}

float Noise::read(float deltaTime) {
    seed += engine::Vec2(1.0f, 1.0f) * speed * deltaTime;
    // GLM's Perlin noise already spans -1..1: the same as 2n - 1 for a noise n in 0..1.
    return glm::perlin(seed);
}

}  // namespace ridgeline
