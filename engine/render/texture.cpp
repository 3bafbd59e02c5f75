/*
 * Makes 8-bit RGBA textures in memory and hands them out by name. A Texture is either filled at
 * construction or given a painter that paint() runs on first access, so the pixel accessors call
 * paint() before they touch pixels_. Mip levels are built from those pixels on demand, under the
 * same mutex, with atomic flags that let finished work be read without locking. TextureLibrary
 * keeps finished textures beside makers and runs a maker the first time its name is looked up; the
 * free texture() functions pick the working engine's library or a process-wide one.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/engine.h"

namespace engine::render {

namespace {

// Ids start at 1, and the atomic counter keeps them distinct when textures are made on several
// threads.
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Clamping comes first, so values out of range saturate instead of wrapping. 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Four lattices of random values, each twice as fine as the last: scale 8 gives periods 8, 16, 32
// and 64. A scale between 0 and 1 truncates to 0, and each period is then 1. The seed offset keeps
// the octaves from repeating the same numbers.
FractalNoise::FractalNoise(int size, std::uint32_t seed, float scale) : size_(std::max(size, 1)) {
    for (int octave = 0; octave < 4; ++octave) {
        const int period = std::max(1, static_cast<int>(scale) << octave);
        Lattice lattice{period, std::vector<float>(static_cast<std::size_t>(period * period))};
        std::mt19937 rng(seed + static_cast<std::uint32_t>(octave) * 7919u);
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        for (float& v : lattice.values) v = d(rng);
        octaves_.push_back(std::move(lattice));
    }
}

// The weights 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375; dividing by that sum brings the result
// back to the full 0..1 range.
float FractalNoise::at(int x, int y) const {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (const Lattice& lattice : octaves_) {
        const float period = static_cast<float>(lattice.period);
        // Pixel 24 of 128 with period 8 lands at 1.5. Pixel 128 would land at 8, which wraps to 0,
        // so the pattern tiles without a seam.
        const float fx = static_cast<float>(x) / static_cast<float>(size_) * period;
        const float fy = static_cast<float>(y) / static_cast<float>(size_) * period;
        sum += lattice.at(fx, fy) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float FractalNoise::Lattice::at(float x, float y) const {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // Eases the fraction so that its slope is zero at both ends, which hides creases along the
    // lattice lines; 0.25 becomes about 0.156.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = value(x0, y0), b = value(x0 + 1, y0), c = value(x0, y0 + 1), d = value(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// The second remainder handles negatives: with period 8, -1 gives -1, then 7, and 7 stays 7.
float FractalNoise::Lattice::value(int x, int y) const {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return values[static_cast<std::size_t>(y * period + x)];
}

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      id_(nextTextureId()),
      pixels_(static_cast<std::size_t>(width_ * height_ * 4), 255),
      painted_(true) {}

// Delegates for the name, size and id, then frees the white buffer. Empty pixels with painted_
// false is the state in which paint() runs the painter.
Texture::Texture(std::string name, int width, int height, Painter paint)
    : Texture(std::move(name), width, height) {
    pixels_.clear();
    pixels_.shrink_to_fit();
    painter_ = std::move(paint);
    painted_ = false;
}

// Const because it only fills in what the texture already stands for. The flag is tested again
// under the lock, as another thread may have finished painting during the wait.
void Texture::paint() const {
    if (painted_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(paintMutex_);
    // The painter writes through setPixel, which comes back here on this thread while it
    // paints: by then the pixels are allocated, and another thread waits on the lock.
    if (painted_.load(std::memory_order_relaxed) || !pixels_.empty()) return;
    // Must come before the painter runs: setPixel writes into this buffer, and its being non-empty
    // stops the nested call. Pixels the painter leaves alone stay opaque white.
    pixels_.assign(static_cast<std::size_t>(width_ * height_ * 4), 255);
    if (painter_) painter_(const_cast<Texture&>(*this));
    ++paints_;
    // Pairs with the acquire load above: a thread that sees true also sees the finished pixels.
    painted_.store(true, std::memory_order_release);
}

// Does nothing without a painter, as those pixels could not be made again. It ends the use of
// references got from pixels() or mipmaps(), and edits made after painting are lost when the
// painter next runs.
void Texture::releasePixels() const {
    if (!painter_) return;
    std::lock_guard lock(paintMutex_);
    painted_.store(false, std::memory_order_relaxed);
    mipped_.store(false, std::memory_order_relaxed);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    std::vector<Level>().swap(mips_);
}

std::vector<std::uint8_t>& Texture::pixels() {
    paint();
    return pixels_;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    paint();
    return pixels_;
}

// Counts the base level as well: 64 by 16 goes 64, 32, 16, 8, 4, 2, 1 and gives 7. mipmaps()
// leaves the base out, so a smooth texture has one entry fewer there.
int Texture::levelCount() const {
    int levels = 1;
    for (int s = std::max(width_, height_); s > 1; s /= 2) ++levels;
    return levels;
}

const std::vector<Texture::Level>& Texture::mipmaps() const {
    if (mipped_.load(std::memory_order_acquire)) return mips_;
    std::lock_guard lock(paintMutex_);
    if (mipped_.load(std::memory_order_relaxed)) return mips_;
    // A texture that is not smooth gets an empty list, which is still marked as done.
    if (smooth) {
        // May lock paintMutex_ again while this function holds it, so the mutex has to allow a
        // second lock by the same thread.
        paint();
        int w = width_, h = height_;
        const std::vector<std::uint8_t>* src = &pixels_;
        while (w > 1 || h > 1) {
            // Each side halves, rounding down, and stops at 1: 5 by 3 gives 2 by 1, then 1 by 1.
            Level l{std::max(1, w / 2), std::max(1, h / 2), {}};
            l.pixels.resize(static_cast<std::size_t>(l.width * l.height * 4));
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) {
                    float sum[4] = {0, 0, 0, 0};
                    // A side that did not halve (an odd or 1-wide source) averages what it has.
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    for (int sy : {y0, y1})
                        for (int sx : {x0, x1})
                            for (int c = 0; c < 4; ++c)
                                sum[c] += (*src)[static_cast<std::size_t>((sy * w + sx) * 4 + c)];
                    float v[4];
                    // Four samples are added up even where two are the same texel, so this divisor
                    // gives the mean in 0..1 at the edges too.
                    for (int c = 0; c < 4; ++c) v[c] = sum[c] / (4.0f * 255.0f);
                    // Averaging shortens normals that differ, so they are decoded, brought back to
                    // unit length and encoded again. Where they cancel out there is no direction
                    // left, and straight +Z is used.
                    if (normalMap) {
                        Vec3 n(v[0] * 2.0f - 1.0f, v[1] * 2.0f - 1.0f, v[2] * 2.0f - 1.0f);
                        const float len = glm::length(n);
                        n = len > 1e-4f ? n / len : Vec3(0.0f, 0.0f, 1.0f);
                        v[0] = n.x * 0.5f + 0.5f;
                        v[1] = n.y * 0.5f + 0.5f;
                        v[2] = n.z * 0.5f + 0.5f;
                    }
                    for (int c = 0; c < 4; ++c)
                        l.pixels[static_cast<std::size_t>((y * l.width + x) * 4 + c)] = toByte(v[c]);
                }
            w = l.width;
            h = l.height;
            // Adding a level can move the earlier ones in memory, so src is taken again from the
            // stored copy and not kept across this call.
            mips_.push_back(std::move(l));
            src = &mips_.back().pixels;
        }
    }
    mipped_.store(true, std::memory_order_release);
    return mips_;
}

// Writes outside the texture are ignored, so a painter may draw shapes that run over the edge.
void Texture::setPixel(int x, int y, const Color& c) {
    paint();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
    p[0] = toByte(c.x);
    p[1] = toByte(c.y);
    p[2] = toByte(c.z);
    p[3] = toByte(c.w);
}

// Reading outside gives zero in all four channels, alpha included.
Color Texture::pixel(int x, int y) const {
    paint();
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
    const FractalNoise fractal(size, seed, scale);
    // Each starts at the opposite end of the range, so the first value replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float v = fractal.at(x, y);
            values[static_cast<std::size_t>(y * size + x)] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // A constant field would divide by zero; a range of 1 makes it black instead. With lo 0.3 and
    // hi 0.7, a value of 0.4 becomes 0.25.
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
    // Whole-number division gives the cell: with size 64 and 8 cells, x 7 is in cell 0 and x 8 in
    // cell 1. An even sum of the two cell indices takes a, an odd one b.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
    return t;
}

std::shared_ptr<Texture> Texture::softCircle(const std::string& name, int size) {
    size = std::clamp(size, 4, 1024);
    auto t = std::make_shared<Texture>(name, size, size);
    // Without this, filtering at the border would blend in texels from the opposite side.
    t->repeat = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's centre, which keeps the disc symmetric; at size 64 the
            // first column is at -0.984.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Only alpha falls off while the colour stays white, so blended edges do not darken.
            t->setPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    return t;
}

// Registers recipes only; no pixels are made until a name is first looked up.
TextureLibrary::TextureLibrary(Log* log) : log_(log) {
    makers_["White"] = [] { return Texture::solid("White", Color(1.0f)); };
    makers_["Noise"] = [] { return Texture::noise("Noise", 128, 17u); };
    makers_["Checker"] = [] {
        return Texture::checker("Checker", 64, 8, Color(0.85f, 0.85f, 0.85f, 1.0f),
                                Color(0.55f, 0.55f, 0.55f, 1.0f));
    };
    makers_["SoftCircle"] = [] { return Texture::softCircle("SoftCircle", 64); };
}

TextureLibrary& TextureLibrary::of(Engine& engine) {
    if (auto* library = engine.services().get<TextureLibrary>()) return *library;
    auto library = std::make_shared<TextureLibrary>(&engine.log());
    // Taken before the move below, which leaves the local pointer empty.
    TextureLibrary& ref = *library;
    engine.services().set<TextureLibrary>(std::move(library));
    return ref;
}

// The first registration of a name wins, built-ins included; a later one is ignored without a
// message.
void TextureLibrary::define(const std::string& name, Maker make) {
    if (!make) return;
    std::lock_guard lock(mutex_);
    if (textures_.count(name) || makers_.count(name)) return;
    makers_[name] = std::move(make);
}

// Unlike define(), this replaces a texture of the same name. Those who hold the old one keep it
// through their own pointer.
void TextureLibrary::add(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    std::lock_guard lock(mutex_);
    const std::string name = texture->name();
    textures_[name] = std::move(texture);
}

bool TextureLibrary::has(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return textures_.count(name) || makers_.count(name);
}

// The caller must hold mutex_, as get() and fallback() do. A maker runs under that lock, so other
// lookups in this library wait until it finishes.
TexturePtr TextureLibrary::find(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    auto it = makers_.find(name);
    if (it == makers_.end()) return nullptr;
    TexturePtr made = it->second();
    // A maker that gives nothing is a fault of its registration; leave the name unmade so
    // that the lookup falls back (and says so) rather than handing out an empty pointer.
    if (made) textures_[name] = made;
    return made;
}

TexturePtr TextureLibrary::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (TexturePtr t = find(name)) return t;
    // insert() reports true only for a new name, so each missing name is logged once, however
    // often it is asked for.
    if (warned_.insert(name).second)
        (log_ ? *log_ : log())
            .warning("no texture named '" + name + "': drawing with the fallback texture instead");
    // Locks mutex_ a second time on this thread, so it has to be a mutex that permits this.
    return fallback();
}

TexturePtr TextureLibrary::fallback() {
    std::lock_guard lock(mutex_);
    // The built-in's maker cannot be displaced (define keeps a known name), so this is never null.
    return find("White");
}

namespace {

// Immutable once made and never registered into, so no engine's state is shared through it.
TextureLibrary& processBuiltins() {
    static TextureLibrary library;
    return library;
}

}  // namespace

TexturePtr texture(Engine& engine, const std::string& name) {
    return TextureLibrary::of(engine).get(name);
}

TexturePtr texture(const std::string& name) {
    // With an engine at work, its own textures are found too; otherwise only the built-in names
    // are known and other names get the fallback.
    if (Engine* engine = Engine::atWork()) return texture(*engine, name);
    return processBuiltins().get(name);
}

}  // namespace engine::render
