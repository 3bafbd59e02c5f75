#include "game/presentation/game_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/texture.h"

namespace ridgeline {

namespace {

using engine::Color;
using engine::Vec3;
using engine::render::FractalNoise;
using engine::render::Texture;

constexpr float pi = 3.14159265f;

// A surface as painted: a height (0 low, 1 high) that gives the normal map and a near-white
// albedo. Values stay close together (docs/art.md rule 5: scenery is quieter than people);
// the relief carries most of the character, and fades with the light rather than shouting.
struct Field {
    int size = 0;
    std::vector<float> height;
    std::vector<Color> albedo;
    float& h(int x, int y) { return height[static_cast<std::size_t>(y * size + x)]; }
    Color& a(int x, int y) { return albedo[static_cast<std::size_t>(y * size + x)]; }
    float hw(int x, int y) const {
        x = ((x % size) + size) % size;
        y = ((y % size) + size) % size;
        return height[static_cast<std::size_t>(y * size + x)];
    }
};

Field field(int size) {
    Field f;
    f.size = size;
    f.height.assign(static_cast<std::size_t>(size * size), 0.5f);
    f.albedo.assign(static_cast<std::size_t>(size * size), Color(1.0f));
    return f;
}

Color grey(float v) {
    return {v, v, v, 1.0f};
}

// A repeatable value in 0..1 per cell (a brick, a plank, a tile).
float hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

Field plaster(int n) {
    Field f = field(n);
    const FractalNoise broad(n, 5u, 4.0f), fine(n, 6u, 16.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float b = broad.at(x, y), s = fine.at(x, y);
            f.h(x, y) = 0.35f * b + 0.65f * s;
            f.a(x, y) = grey(0.93f + 0.10f * (b - 0.5f) + 0.04f * (s - 0.5f));
        }
    return f;
}

// 16 courses of 4 bricks a tile, each course offset by half a brick, in lighter mortar.
Field brick(int n) {
    Field f = field(n);
    const FractalNoise grain(n, 11u, 16.0f);
    const int course = n / 16, length = n / 4, mortar = std::max(1, n / 128);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int row = y / course;
            const int shifted = x + (row % 2) * length / 2;
            const int col = (shifted / length) % 4;
            const bool joint = y % course < mortar || shifted % length < mortar;
            const float g = grain.at(x, y);
            if (joint) {
                f.h(x, y) = 0.1f * g;
                f.a(x, y) = grey(0.98f);
            } else {
                f.h(x, y) = 0.8f + 0.2f * g;
                f.a(x, y) = grey(0.86f + 0.10f * (hash(col, row, 3u) - 0.5f) + 0.06f * (g - 0.5f));
            }
        }
    return f;
}

// Upright boards, 8 a tile, with the grain running along them.
Field wood(int n) {
    Field f = field(n);
    const FractalNoise grain(n, 21u, 8.0f);
    const int board = n / 8, gap = std::max(1, n / 128);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float g = grain.at(x * 4 % n, y);
            const int b = x / board;
            if (x % board < gap) {
                f.h(x, y) = 0.0f;
                f.a(x, y) = grey(0.70f);
            } else {
                f.h(x, y) = 0.7f + 0.3f * g;
                f.a(x, y) = grey(0.84f + 0.08f * (hash(b, 0, 7u) - 0.5f) + 0.10f * (g - 0.5f));
            }
        }
    return f;
}

// Corrugated sheet, ridges along v, with faint run-off streaks.
Field metal(int n) {
    Field f = field(n);
    const FractalNoise streak(n, 41u, 8.0f), spots(n, 42u, 4.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float ridge = 0.5f + 0.5f * std::sin(2.0f * pi * static_cast<float>(x) * 12.0f / n);
            const float s = streak.at(x * 4 % n, y);
            f.h(x, y) = ridge;
            f.a(x, y) = grey(0.90f + 0.08f * (s - 0.5f) - 0.06f * std::max(0.0f, spots.at(x, y) - 0.6f));
        }
    return f;
}

// Weathered stone with a few cracks.
Field rock(int n) {
    Field f = field(n);
    const FractalNoise body(n, 31u, 4.0f), cracks(n, 32u, 6.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float b = body.at(x, y);
            const float c = 1.0f - std::min(1.0f, std::fabs(cracks.at(x, y) - 0.5f) * 14.0f);
            f.h(x, y) = b - 0.35f * c;
            f.a(x, y) = grey(0.88f + 0.12f * (b - 0.5f) - 0.06f * c);
        }
    return f;
}

// Wind-smoothed snow: broad soft drifts, almost no value change (a white ground with
// contrast would shimmer at every distance).
Field snow(int n) {
    Field f = field(n);
    const FractalNoise drift(n, 51u, 3.0f), crust(n, 52u, 24.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = drift.at(x, y), c = crust.at(x, y);
            f.h(x, y) = 0.8f * d + 0.2f * c;
            f.a(x, y) = grey(0.97f + 0.04f * (d - 0.5f) + 0.01f * (c - 0.5f));
        }
    return f;
}

// Wind ripples, 6 a tile, bent by noise.
Field sand(int n) {
    Field f = field(n);
    const FractalNoise bend(n, 61u, 3.0f), grain(n, 62u, 32.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float b = bend.at(x, y);
            const float phase =
                static_cast<float>(y) * 6.0f / n + 1.5f * b + static_cast<float>(x) * 1.0f / n;
            const float ripple = 0.5f + 0.5f * std::sin(2.0f * pi * phase);
            const float g = grain.at(x, y);
            f.h(x, y) = 0.7f * ripple + 0.3f * g;
            f.a(x, y) = grey(0.94f + 0.03f * (ripple - 0.5f) + 0.04f * (g - 0.5f));
        }
    return f;
}

// Meadow seen from above: clumps, a little yellow where they are light.
Field meadow(int n) {
    Field f = field(n);
    const FractalNoise clumps(n, 23u, 4.0f), blades(n, 24u, 32.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float c = clumps.at(x, y), b = blades.at(x, y);
            const float v = 0.90f + 0.10f * (c - 0.5f) + 0.06f * (b - 0.5f);
            f.h(x, y) = 0.4f * c + 0.6f * b;
            f.a(x, y) =
                Color(std::min(v * 1.02f, 1.0f), std::min(v * 1.03f, 1.0f), v * (0.92f + 0.06f * c), 1.0f);
        }
    return f;
}

// Overlapping roof tiles, 8 rows of 8; each row's lower lip stands proud and shades the
// one below.
Field shingles(int n) {
    Field f = field(n);
    const FractalNoise grain(n, 71u, 16.0f);
    const int row = n / 8, width = n / 8;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int r = y / row;
            const int shifted = x + (r % 2) * width / 2;
            const int c = (shifted / width) % 8;
            const float along = static_cast<float>(y % row) / row;  // 0 at the top of a row
            const bool gap = shifted % width < std::max(1, n / 128);
            const float g = grain.at(x, y);
            f.h(x, y) = gap ? 0.0f : along * 0.9f + 0.1f * g;
            const float v = 0.88f + 0.10f * (hash(c, r, 9u) - 0.5f) + 0.05f * (g - 0.5f) -
                            (gap ? 0.12f : 0.0f) - (along < 0.12f ? 0.08f : 0.0f);
            f.a(x, y) = grey(v);
        }
    return f;
}

// Furrowed bark, the furrows running up the trunk.
Field bark(int n) {
    Field f = field(n);
    const FractalNoise furrows(n, 81u, 4.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = furrows.at(x * 4 % n, y);
            const float ridged = 1.0f - std::fabs(v - 0.5f) * 2.0f;
            f.h(x, y) = ridged;
            f.a(x, y) = grey(0.82f + 0.16f * (ridged - 0.5f));
        }
    return f;
}

// A canopy's surface: clusters of leaves catching the light.
Field leaves(int n) {
    Field f = field(n);
    const FractalNoise clusters(n, 85u, 8.0f), leaf(n, 86u, 32.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float c = clusters.at(x, y), l = leaf.at(x, y);
            f.h(x, y) = 0.6f * c + 0.4f * l;
            f.a(x, y) = grey(0.86f + 0.16f * (c - 0.5f) + 0.08f * (l - 0.5f));
        }
    return f;
}

// Blades of grass standing on the card's lower edge (v = 0), darker at the root; alpha
// marks the blades, for a shader that drops what lies below its cut-off.
Field grassCard(int n) {
    Field f = field(n);
    // Clear texels keep the blades' colour, so filtering does not fringe them with black.
    for (Color& c : f.albedo) c = Color(0.9f, 0.9f, 0.86f, 0.0f);
    for (float& h : f.height) h = 0.0f;
    std::mt19937 rng(101u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const int blades = 36;
    for (int i = 0; i < blades; ++i) {
        const float root = (0.06f + 0.88f * u(rng)) * n;
        const float tall = (0.45f + 0.55f * u(rng)) * n;
        const float lean = (u(rng) - 0.5f) * 0.5f * n;
        const float width = (0.022f + 0.02f * u(rng)) * n;
        const float shade = 0.93f + 0.07f * u(rng);
        for (int y = 0; y < static_cast<int>(tall) && y < n; ++y) {
            const float t = static_cast<float>(y) / tall;
            const float centre = root + lean * t * t;
            const float half = width * (1.0f - t) * 0.5f + 0.5f;
            for (int x = static_cast<int>(centre - half); x <= static_cast<int>(centre + half); ++x) {
                if (x < 0 || x >= n) continue;
                const float v = shade * (0.84f + 0.16f * t);
                f.a(x, y) = Color(v, v, v * 0.96f, 1.0f);
                f.h(x, y) = 1.0f - std::fabs(static_cast<float>(x) - centre) / (half + 0.5f);
            }
        }
    }
    return f;
}

// A bush's outline: leaves heaped in a dome on the card's lower edge.
Field bushCard(int n) {
    Field f = field(n);
    for (Color& c : f.albedo) c = Color(0.88f, 0.88f, 0.84f, 0.0f);
    for (float& h : f.height) h = 0.0f;
    std::mt19937 rng(202u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 140; ++i) {
        // Inside a half-disc standing on v = 0.
        const float a = u(rng) * pi, r = std::sqrt(u(rng)) * 0.44f;
        const float cx = (0.5f + r * std::cos(a)) * n, cy = (0.04f + r * std::sin(a) * 1.9f) * n;
        const float rx = (0.03f + 0.025f * u(rng)) * n, ry = rx * 0.6f;
        const float shade = 0.82f + 0.16f * (cy / n) + 0.06f * (u(rng) - 0.5f);
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                if (x < 0 || y < 0 || x >= n || y >= n) continue;
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                const float d = dx * dx + dy * dy;
                if (d > 1.0f) continue;
                const float v = std::min(1.0f, shade);
                f.a(x, y) = Color(v, v, v * 0.95f, 1.0f);
                f.h(x, y) = 1.0f - d;
            }
    }
    return f;
}

// Planks in a frame with a diagonal brace, in shades of grey-white so that the material
// colour tints it; the frame and brace stand proud of the planks.
Field crate(int n) {
    Field f = field(n);
    const FractalNoise grain(n, 91u, 6.0f);
    const int frame = n / 9, planks = 4;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float g = grain.at(x * 4 % n, y);  // stretched along the planks
            float v, h;
            const bool onFrame = x < frame || y < frame || x >= n - frame || y >= n - frame;
            const int d = x - y;  // the brace runs corner to corner
            if (onFrame) {
                v = 0.80f + 0.10f * g;
                h = 1.0f;
                if (x == frame - 1 || y == frame - 1 || x == n - frame || y == n - frame) v *= 0.86f;
            } else if (std::abs(d) < frame / 2) {
                v = 0.84f + 0.10f * g;
                h = 0.8f;
                if (std::abs(d) == frame / 2 - 1) v *= 0.88f;
            } else {
                const int inner = n - 2 * frame;
                const int plank = (y - frame) * planks / inner;
                const int edge = (y - frame) * planks % inner;
                v = 0.80f + 0.04f * static_cast<float>((plank * 7) % 3) + 0.08f * g;
                h = 0.5f + 0.1f * g;
                if (edge < planks) {  // the gap between two planks
                    v *= 0.84f;
                    h = 0.3f;
                }
            }
            f.h(x, y) = h;
            f.a(x, y) = grey(v);
        }
    return f;
}

struct Surface {
    SurfaceTexture texture;
    int size;
    float relief;      // normal-map strength: how steep a full step of height reads
    float anisotropy;  // ground wants it; walls are seldom seen that flat
    bool card;         // alpha-tested, clamped at its edges
    Field (*paint)(int);
};

const Surface surfaces[] = {
    {{"Crate", 1.2f}, 128, 2.0f, 1.0f, false, crate},
    {{"Plaster", 2.0f}, 256, 1.5f, 2.0f, false, plaster},
    {{"Brick", 1.0f}, 256, 3.0f, 2.0f, false, brick},
    {{"Wood", 2.0f}, 256, 2.0f, 2.0f, false, wood},
    {{"Metal", 2.0f}, 128, 2.5f, 2.0f, false, metal},
    {{"Rock", 3.0f}, 256, 3.0f, 2.0f, false, rock},
    {{"Snow", 6.0f}, 256, 1.5f, 4.0f, false, snow},
    {{"Sand", 4.0f}, 256, 1.5f, 4.0f, false, sand},
    {{"Grass", 3.0f}, 256, 1.5f, 4.0f, false, meadow},
    {{"Shingles", 2.0f}, 256, 3.0f, 2.0f, false, shingles},
    {{"Bark", 1.0f}, 128, 3.0f, 1.0f, false, bark},
    {{"Leaves", 1.5f}, 128, 2.0f, 1.0f, false, leaves},
    {{"GrassCard", 0.6f}, 128, 1.0f, 1.0f, true, grassCard},
    {{"BushCard", 1.4f}, 128, 1.0f, 1.0f, true, bushCard},
};

std::shared_ptr<Texture> albedo(const Surface& s) {
    auto t = std::make_shared<Texture>(s.texture.name, s.size, s.size, [&s](Texture& out) {
        Field f = s.paint(s.size);
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) out.setPixel(x, y, f.a(x, y));
    });
    t->anisotropy = s.anisotropy;
    t->repeat = !s.card;
    return t;
}

// Slopes of the height in pixels, times the relief, give the tangent-space normal
// (x along u, y along v, z out of the surface).
std::shared_ptr<Texture> normals(const Surface& s) {
    auto t = std::make_shared<Texture>(normalMapName(s.texture.name), s.size, s.size, [&s](Texture& out) {
        const Field f = s.paint(s.size);
        const float k = s.relief * static_cast<float>(s.size) / 128.0f;
        for (int y = 0; y < s.size; ++y)
            for (int x = 0; x < s.size; ++x) {
                const float du = (f.hw(x + 1, y) - f.hw(x - 1, y)) * 0.5f * k;
                const float dv = (f.hw(x, y + 1) - f.hw(x, y - 1)) * 0.5f * k;
                const Vec3 nrm = glm::normalize(Vec3(-du, -dv, 1.0f));
                out.setPixel(x, y,
                             Color(nrm.x * 0.5f + 0.5f, nrm.y * 0.5f + 0.5f, nrm.z * 0.5f + 0.5f, 1.0f));
            }
    });
    t->normalMap = true;
    t->anisotropy = s.anisotropy;
    t->repeat = !s.card;
    return t;
}

}  // namespace

std::span<const SurfaceTexture> surfaceTextures() {
    static const std::vector<SurfaceTexture> list = [] {
        std::vector<SurfaceTexture> l;
        for (const Surface& s : surfaces) l.push_back(s.texture);
        return l;
    }();
    return list;
}

std::string normalMapName(const std::string& surface) {
    return surface + "Normal";
}

void registerGameTextures(engine::Engine& engine) {
    auto& library = engine::render::TextureLibrary::of(engine);
    for (const Surface& s : surfaces) {
        library.define(s.texture.name, [&s] { return albedo(s); });
        library.define(normalMapName(s.texture.name), [&s] { return normals(s); });
    }
}

}  // namespace ridgeline
