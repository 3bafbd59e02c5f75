#include "game/presentation/game_textures.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/render/texture.h"

namespace ridgeline {

namespace {

using engine::Color;
using engine::render::FractalNoise;
using engine::render::Texture;

// Planks in a frame with a diagonal brace, in shades of grey-white so that the material
// colour tints it.
std::shared_ptr<Texture> crate() {
    constexpr int size = 128;
    auto t = std::make_shared<Texture>("Crate", size, size);
    const FractalNoise grain(size, 91u, 6.0f);
    const int frame = size / 9, planks = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float g = grain.at(x * 4 % size, y);  // stretched along the planks
            float v;
            const bool onFrame = x < frame || y < frame || x >= size - frame || y >= size - frame;
            const int d = x - y;  // the brace runs corner to corner
            if (onFrame) {
                v = 0.78f + 0.12f * g;
                if (x == frame - 1 || y == frame - 1 || x == size - frame || y == size - frame) v *= 0.55f;
            } else if (std::abs(d) < frame / 2) {
                v = 0.84f + 0.12f * g;
                if (std::abs(d) == frame / 2 - 1) v *= 0.6f;
            } else {
                const int inner = size - 2 * frame;
                const int plank = (y - frame) * planks / inner;
                const int edge = (y - frame) * planks % inner;
                v = 0.72f + 0.06f * static_cast<float>((plank * 7) % 3) + 0.14f * g;
                if (edge < planks) v *= 0.5f;  // the gap between two planks
            }
            t->setPixel(x, y, Color(v, v, v, 1.0f));
        }
    return t;
}

// Faint, tileable mottling around white, a little green-yellow where it is light.
std::shared_ptr<Texture> grass() {
    constexpr int size = 128;
    constexpr float depth = 0.14f;
    auto t = std::make_shared<Texture>("Grass", size, size);
    const FractalNoise f(size, 23u, 4.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float v = 1.0f - depth + depth * 2.0f * f.at(x, y);
            t->setPixel(x, y, Color(std::min(v * 1.02f, 1.0f), std::min(v * 1.04f, 1.0f), v * 0.94f, 1.0f));
        }
    return t;
}

}  // namespace

void registerGameTextures(engine::Engine& engine) {
    auto& library = engine::render::TextureLibrary::of(engine);
    library.define("Crate", crate);
    library.define("Grass", grass);
}

}  // namespace ridgeline
