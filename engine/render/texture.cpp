#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <utility>

#include "engine/base/log.h"

namespace engine::render {

namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Tileable lattice noise: a period-`period` grid of random values, smoothly interpolated.
class LatticeNoise {
public:
    LatticeNoise(int period, std::uint32_t seed)
        : period_(period), values_(static_cast<std::size_t>(period * period)) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        for (float& v : values_) v = d(rng);
    }
    float at(float x, float y) const {
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        float a = v(x0, y0), b = v(x0 + 1, y0), c = v(x0, y0 + 1), d = v(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

private:
    float v(int x, int y) const {
        x = ((x % period_) + period_) % period_;
        y = ((y % period_) + period_) % period_;
        return values_[static_cast<std::size_t>(y * period_ + x)];
    }
    int period_;
    std::vector<float> values_;
};

// Four octaves of lattice noise, each twice as fine as the one before.
class Fractal {
public:
    Fractal(int size, std::uint32_t seed, float scale) : size_(size) {
        for (int octave = 0; octave < 4; ++octave) {
            int period = std::max(1, static_cast<int>(scale) << octave);
            octaves_.emplace_back(period,
                                  LatticeNoise(period, seed + static_cast<std::uint32_t>(octave) * 7919u));
        }
    }
    float at(int x, int y) const {
        float sum = 0.0f, amp = 0.5f, norm = 0.0f;
        for (const auto& [period, noise] : octaves_) {
            float fx = static_cast<float>(x) / static_cast<float>(size_) * static_cast<float>(period);
            float fy = static_cast<float>(y) / static_cast<float>(size_) * static_cast<float>(period);
            sum += noise.at(fx, fy) * amp;
            norm += amp;
            amp *= 0.5f;
        }
        return sum / norm;
    }

private:
    int size_;
    std::vector<std::pair<int, LatticeNoise>> octaves_;
};

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      id_(nextTextureId()),
      pixels_(static_cast<std::size_t>(width_ * height_ * 4), 255) {}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
    p[0] = toByte(c.x);
    p[1] = toByte(c.y);
    p[2] = toByte(c.z);
    p[3] = toByte(c.w);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    const auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

std::shared_ptr<Texture> Texture::solid(const std::string& name, const Color& c) {
    auto t = std::make_shared<Texture>(name, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, c);
    return t;
}

std::shared_ptr<Texture> Texture::noise(const std::string& name, int size, std::uint32_t seed, float scale) {
    size = std::clamp(size, 4, 2048);
    auto t = std::make_shared<Texture>(name, size, size);
    // Stretch the fractal's narrow value range to 0..1 so that a dissolve sweeps evenly.
    std::vector<float> values(static_cast<std::size_t>(size * size));
    const Fractal fractal(size, seed, scale);
    float lo = 1.0f, hi = 0.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v = fractal.at(x, y);
            values[static_cast<std::size_t>(y * size + x)] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const float range = hi > lo ? hi - lo : 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v = (values[static_cast<std::size_t>(y * size + x)] - lo) / range;
            t->setPixel(x, y, Color(v, v, v, 1.0f));
        }
    return t;
}

std::shared_ptr<Texture> Texture::checker(const std::string& name, int size, int cells, const Color& a,
                                          const Color& b) {
    size = std::clamp(size, 2, 2048);
    cells = std::max(cells, 1);
    auto t = std::make_shared<Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
    return t;
}

std::shared_ptr<Texture> Texture::softCircle(const std::string& name, int size) {
    size = std::clamp(size, 4, 1024);
    auto t = std::make_shared<Texture>(name, size, size);
    t->repeat = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            t->setPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    return t;
}

std::shared_ptr<Texture> Texture::crate(const std::string& name, int size) {
    size = std::clamp(size, 16, 1024);
    auto t = std::make_shared<Texture>(name, size, size);
    const Fractal grain(size, 91u, 6.0f);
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

std::shared_ptr<Texture> Texture::mottle(const std::string& name, int size, std::uint32_t seed, float depth) {
    size = std::clamp(size, 8, 1024);
    auto t = std::make_shared<Texture>(name, size, size);
    const Fractal f(size, seed, 4.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float n = f.at(x, y);
            const float v = 1.0f - depth + depth * 2.0f * n;
            // A slight green-yellow shift where the mottle is light.
            t->setPixel(x, y, Color(std::min(v * 1.02f, 1.0f), std::min(v * 1.04f, 1.0f), v * 0.94f, 1.0f));
        }
    return t;
}

std::shared_ptr<Texture> Texture::camo(const std::string& name, int size, std::uint32_t seed, const Color& a,
                                       const Color& b, const Color& c) {
    size = std::clamp(size, 8, 1024);
    auto t = std::make_shared<Texture>(name, size, size);
    const Fractal f1(size, seed, 3.0f), f2(size, seed + 101u, 5.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float n1 = f1.at(x, y);
            float n2 = f2.at(x, y);
            t->setPixel(x, y, n1 > 0.55f ? b : (n2 > 0.56f ? c : a));
        }
    return t;
}

TextureLibrary& TextureLibrary::instance() {
    static TextureLibrary library;
    return library;
}

TextureLibrary::TextureLibrary() {
    builtins_["White"] = [] { return Texture::solid("White", Color(1.0f)); };
    builtins_["Noise"] = [] { return Texture::noise("Noise", 128, 17u); };
    builtins_["Checker"] = [] {
        return Texture::checker("Checker", 64, 8, Color(0.85f, 0.85f, 0.85f, 1.0f),
                                Color(0.55f, 0.55f, 0.55f, 1.0f));
    };
    builtins_["SoftCircle"] = [] { return Texture::softCircle("SoftCircle", 64); };
    builtins_["Crate"] = [] { return Texture::crate("Crate", 128); };
    builtins_["Grass"] = [] { return Texture::mottle("Grass", 128, 23u, 0.14f); };
    builtins_["Camo"] = [] {
        return Texture::camo("Camo", 128, 5u, Color(0.36f, 0.40f, 0.24f, 1.0f),
                             Color(0.24f, 0.27f, 0.17f, 1.0f), Color(0.52f, 0.47f, 0.33f, 1.0f));
    };
}

void TextureLibrary::add(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    textures_[texture->name()] = std::move(texture);
}

bool TextureLibrary::has(const std::string& name) {
    return textures_.count(name) || builtins_.count(name);
}

TexturePtr TextureLibrary::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (auto it = builtins_.find(name); it != builtins_.end()) {
        TexturePtr t = it->second();
        textures_[name] = t;
        return t;
    }
    if (!warned_[name]) {
        warned_[name] = true;
        log().warning("no texture named '" + name + "'");
    }
    return nullptr;
}

}  // namespace engine::render
