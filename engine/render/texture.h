#pragma once
// Textures live in memory as RGBA8 pixels; they are generated at start so the project
// ships no image files. Each engine keeps its own library of them by name for materials and
// interface images.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace engine::render {

class Texture {
public:
    Texture(std::string name, int width, int height);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    bool repeat = true;  // wrap mode; false clamps to the edge
    bool smooth = true;  // linear filtering with mipmaps

    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, const Color& c);
    Color pixel(int x, int y) const;

    // Generators.
    static std::shared_ptr<Texture> solid(const std::string& name, const Color& c);
    // Tileable value noise in 0..1 (grey), several octaves: the dissolve pattern.
    static std::shared_ptr<Texture> noise(const std::string& name, int size, std::uint32_t seed,
                                          float scale = 8.0f);
    static std::shared_ptr<Texture> checker(const std::string& name, int size, int cells, const Color& a,
                                            const Color& b);
    // White with alpha falling off from the centre: particles and blob shadows.
    static std::shared_ptr<Texture> softCircle(const std::string& name, int size);

private:
    std::string name_;
    int width_;
    int height_;
    std::uint64_t id_;
    std::vector<std::uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<const Texture>;

// Four octaves of smooth lattice noise over a `size` square that wraps at its edges, each
// octave twice as fine as the one before: the grain a kit or game draws its own patterns with.
// Values lie in 0..1, mostly near the middle.
class FractalNoise {
public:
    FractalNoise(int size, std::uint32_t seed, float scale);
    float at(int x, int y) const;

private:
    struct Lattice {
        int period;
        std::vector<float> values;
        float at(float x, float y) const;
        float value(int x, int y) const;
    };
    int size_;
    std::vector<Lattice> octaves_;
};

// One engine's named textures. It knows the engine's built-ins ("White", "Noise",
// "Checker", "SoftCircle"); a kit or the game registers its own. Each is made on first
// request, so a texture nobody draws costs nothing.
class TextureLibrary {
public:
    using Maker = std::function<std::shared_ptr<Texture>()>;

    // `log`: where its warnings go (its engine's, which outlives it); else the log at work.
    explicit TextureLibrary(Log* log = nullptr);
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The library of `engine`, made with its built-ins on first use.
    static TextureLibrary& of(Engine& engine);

    // A texture made when first asked for. A name that is already known keeps what it has,
    // so a kit or the game may register at every set-up.
    void define(const std::string& name, Maker make);
    // A ready texture under its own name, replacing any of that name.
    void add(std::shared_ptr<Texture> texture);
    bool has(const std::string& name) const;
    // A name nobody registered logs one warning and gives the fallback, never nullptr: a
    // forgotten registration shows as a plain material rather than a crash.
    TexturePtr get(const std::string& name);
    // "White", so a material with it shows its own colour.
    TexturePtr fallback();

private:
    TexturePtr find(const std::string& name);

    // Threads with no engine at work share one library of built-ins; a maker may ask for
    // another texture of the same library.
    mutable std::recursive_mutex mutex_;
    Log* log_;
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, Maker> makers_;
    std::set<std::string> warned_;
};

TexturePtr texture(Engine& engine, const std::string& name);
// Through the library of the engine at work on this thread (running a frame or building a
// scene); with none at work, the built-ins every engine starts with, which code outside any
// engine (a renderer starting up, a test's helper) shares.
TexturePtr texture(const std::string& name);

}  // namespace engine::render
