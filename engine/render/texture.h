#pragma once
// Textures live in memory as RGBA8 pixels; they are generated at start so the project
// ships no image files. Each engine keeps its own library of them by name for materials and
// interface images.
#include <atomic>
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
    // Paints the pixels of a texture made with a painter on first use of its pixels, and
    // again after they were released. It must paint the same pixels every time.
    using Painter = std::function<void(Texture&)>;

    Texture(std::string name, int width, int height);
    // Pixels painted only when first read: a texture that is never drawn (a headless battle)
    // costs no memory for them.
    Texture(std::string name, int width, int height, Painter paint);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    bool repeat = true;  // wrap mode; false clamps to the edge
    bool smooth = true;  // linear filtering with mipmaps
    // Holds a tangent-space normal in RGB (0.5 is 0); its mip levels are renormalised so
    // that far surfaces keep their light instead of flattening towards grey.
    bool normalMap = false;
    // The most anisotropic filtering asked for (1: none); a renderer clamps it to what the
    // device has. Ground seen at a grazing angle wants it, or it blurs into moiré's opposite.
    float anisotropy = 1.0f;

    std::vector<std::uint8_t>& pixels();
    const std::vector<std::uint8_t>& pixels() const;
    void setPixel(int x, int y, const Color& c);
    Color pixel(int x, int y) const;

    // The levels below the full size, each half the one above (rounded down, at least 1),
    // down to 1 x 1, box-filtered from the pixels (which must be final by then). Empty for a
    // texture that is not smooth.
    struct Level {
        int width = 1, height = 1;
        std::vector<std::uint8_t> pixels;  // RGBA8
    };
    const std::vector<Level>& mipmaps() const;
    // All levels with the full size: 1 + floor(log2(max(width, height))).
    int levelCount() const;

    // Whether releasePixels() can drop the pixels: a painted texture can paint them again.
    bool repaintable() const { return static_cast<bool>(painter_); }
    // Frees the pixels and mip levels of a painted texture once a renderer holds its own copy
    // (a software GL driver keeps one more in system memory); the next reader repaints them,
    // as after a lost context or for a second renderer. A texture drawn into by hand keeps
    // its pixels. References from pixels() and mipmaps() end here, so only the thread that
    // draws may release.
    void releasePixels() const;
    // How often the pixels were painted: once, plus once after every release that was read.
    int paintCount() const { return paints_.load(); }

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
    void paint() const;
    std::string name_;
    int width_;
    int height_;
    std::uint64_t id_;
    // Guards painting and mip building; recursive, because a painter writes through
    // setPixel, which asks for the pixels again.
    mutable std::recursive_mutex paintMutex_;
    mutable std::vector<std::uint8_t> pixels_;
    Painter painter_;
    mutable std::atomic<bool> painted_{false};
    mutable std::atomic<int> paints_{0};
    mutable std::vector<Level> mips_;
    mutable std::atomic<bool> mipped_{false};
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
