/*
 * Draws the shop's weapon pictures in software from 3D weapon models. A weapon number selects a
 * model kind and three tones; the model's triangles are turned to the view, lit, fitted to the box
 * and filled through a depth buffer at twice the final size, then given a rim and averaged down.
 * The public functions only register that work under a texture name, so the drawing runs later,
 * when the library calls the stored function. A number without a finish yields an empty name, and
 * the box then stays without an image.
 */
#include "game/arsenal/shop_weapon_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/texture.h"
#include "kits/shooter/weapon_models.h"

namespace ridgeline {

using engine::Color;

namespace {

enum Tone { Steel, Grey, Tan, Shine, Black, Olive, Wood, Red };

Color colorOf(Tone t) {
    switch (t) {
        case Steel:
            return Color(0.300f, 0.325f, 0.320f, 1.0f);
        case Grey:
            return Color(0.470f, 0.500f, 0.480f, 1.0f);
        case Tan:
            return Color(0.720f, 0.620f, 0.440f, 1.0f);
        case Shine:
            return Color(0.420f, 0.600f, 0.680f, 1.0f);
        case Black:
            return Color(0.150f, 0.160f, 0.160f, 1.0f);
        case Olive:
            return Color(0.400f, 0.450f, 0.280f, 1.0f);
        case Wood:
            return Color(0.560f, 0.340f, 0.190f, 1.0f);
        // Red leaves the switch to share the final return, which also gives a colour for a value
        // outside the enum.
        case Red:
            break;
    }
    return Color(0.600f, 0.140f, 0.100f, 1.0f);
}

// Each shop weapon is the battle model of its class in its own finish: the metal, the
// grip and stock furniture, and the wood.
struct Finish {
    shooter::WeaponKind kind;
    Tone metal, furniture, wood;
};

// The one test of which numbers have a picture: the empty result for the rest is what both public
// functions act on. Weapons 2 to 5 share the assault rifle shape and 6 to 10 the sniper rifle, so
// within a class only the three tones tell them apart.
std::optional<Finish> finishOf(int number) {
    using K = shooter::WeaponKind;
    switch (number) {
        case 1:  // mp5
            return Finish{K::SubmachineGun, Steel, Black, Black};
        case 2:  // ak47
            return Finish{K::AssaultRifle, Steel, Wood, Wood};
        case 3:  // m4
            return Finish{K::AssaultRifle, Black, Black, Black};
        case 4:  // c46
            return Finish{K::AssaultRifle, Black, Tan, Tan};
        case 5:  // mk16
            return Finish{K::AssaultRifle, Tan, Black, Black};
        case 6:  // AS50
            return Finish{K::SniperRifle, Steel, Black, Black};
        case 7:  // 32A
            return Finish{K::SniperRifle, Steel, Black, Wood};
        case 8:  // ksr-29
            return Finish{K::SniperRifle, Steel, Black, Olive};
        case 9:  // dragunov
            return Finish{K::SniperRifle, Grey, Black, Wood};
        case 10:  // msr-Elite
            return Finish{K::SniperRifle, Black, Tan, Black};
        default:
            return std::nullopt;
    }
}

// Material names have to match those on the model's surfaces exactly. One that is not listed comes
// out dark red, so a renamed or added material shows up in the picture.
Color toneOf(const Finish& f, const std::string& material) {
    if (material == "gunmetal") return colorOf(f.metal);
    if (material == "gunGrip") return colorOf(f.furniture);
    if (material == "wood") return colorOf(f.wood);
    if (material == "scopeGlass") return colorOf(Shine);
    if (material == "flash") return style::palette::accent;
    return colorOf(Red);
}

constexpr int pictureWidth = 480, pictureHeight = 160;  // 3:1, the boxes the screens give
// Working pixels per final pixel along each axis: 2 gives a 960 by 320 buffer and four samples for
// each final pixel. Memory and fill time grow with its square.
constexpr int oversample = 2;

// The soldier's model of the weapon, seen from its right a little from above and in front,
// drawn with a depth buffer and a key light into a transparent picture. Done once per
// engine, the first time a screen shows it.
std::shared_ptr<engine::render::Texture> renderPicture(const std::string& name, const Finish& finish) {
    using engine::Vec3;
    const int w = pictureWidth * oversample, h = pictureHeight * oversample;
    // The right-hand rotation applies first: the gun is turned about its vertical axis, then
    // tilted. There is no perspective, so x and y map straight to the picture, and a larger z is
    // nearer the viewer.
    const glm::mat3 view =
        glm::mat3_cast(engine::eulerDegrees(14.0f, 0.0f, 0.0f) * engine::eulerDegrees(0.0f, -72.0f, 0.0f));
    const Vec3 light = glm::normalize(Vec3(-0.35f, 0.85f, 0.55f));
    struct Tri {
        Vec3 a, b, c;
        Color color;
    };
    std::vector<Tri> tris;
    // Inverted bounds, so the first vertex sets both. They mean something only once a triangle has
    // been kept.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const shooter::WeaponSurface& s :
         shooter::weaponPartSurfaces(finish.kind, shooter::WeaponPart::Body, shooter::WeaponDetail::World)) {
        const Color base = toneOf(finish, s.material);
        const auto& v = s.mesh->vertices;
        const auto& idx = s.mesh->indices;
        // Three indices make a triangle; a leftover one or two at the end are ignored, and a
        // triangle pointing past the vertices is skipped below.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i + 2] >= v.size() || idx[i] >= v.size() || idx[i + 1] >= v.size()) continue;
            Tri t{view * v[idx[i]].position, view * v[idx[i + 1]].position, view * v[idx[i + 2]].position,
                  base};
            Vec3 n = glm::cross(t.b - t.a, t.c - t.a);
            // A triangle squeezed to a line or a point has no normal, and normalising a zero
            // vector would spread NaN into its colour.
            if (glm::length(n) < 1e-12f) continue;
            n = glm::normalize(n);
            // Light in view space: the key from above and behind the viewer, a soft fill.
            float lit = 0.62f + 0.62f * std::max(0.0f, glm::dot(n, light)) + 0.15f * std::max(0.0f, n.z);
            // The factor runs from 0.62 for a face turned from both the key and the viewer to
            // about 1.32 for one square to the key. Alpha is 1 because the rim and averaging steps
            // read it as "the gun covers this pixel".
            t.color = Color(Vec3(base) * lit, 1.0f);
            for (const Vec3& p : {t.a, t.b, t.c}) lo = glm::min(lo, p), hi = glm::max(hi, p);
            tris.push_back(t);
        }
    }
    auto picture = std::make_shared<engine::render::Texture>(name, pictureWidth, pictureHeight);
    picture->repeat = false;
    // Cleared before the early return, so a model without usable triangles still gives a valid,
    // fully transparent picture.
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) picture->setPixel(x, y, Color(0.0f));
    if (tris.empty()) return picture;
    // Fit the gun to the box with a margin, centred, keeping its proportions.
    const float margin = 0.04f;
    // The smaller ratio wins, so neither side overflows. The margin leaves 883.2 by 294.4 of the
    // 960 by 320 buffer: a gun 4 units wide and 1 tall gets min(220.8, 294.4) = 220.8 and fills
    // the width. The 1e-4 floors prevent a division by zero for a flat model.
    const float scale = std::min(w * (1.0f - 2.0f * margin) / std::max(hi.x - lo.x, 1e-4f),
                                 h * (1.0f - 2.0f * margin) / std::max(hi.y - lo.y, 1e-4f));
    const Vec3 mid = (lo + hi) * 0.5f;
    // y is flipped because row numbers grow downwards while the model's y grows upwards. z stays
    // unscaled, as it is only compared with other z values.
    auto toScreen = [&](const Vec3& p) {
        return Vec3((p.x - mid.x) * scale + w * 0.5f, (mid.y - p.y) * scale + h * 0.5f, p.z);
    };
    // Starts far behind any model point, so the first triangle to cover a pixel wins it.
    std::vector<float> depth(static_cast<std::size_t>(w * h), -1e9f);
    std::vector<Color> color(static_cast<std::size_t>(w * h), Color(0.0f));
    for (const Tri& t : tris) {
        const Vec3 a = toScreen(t.a), b = toScreen(t.b), c = toScreen(t.c);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A triangle seen edge-on covers nothing, and its area is the divisor below. The area
        // keeps its sign: dividing by it makes the weights positive inside for either winding, so
        // back faces are filled too and the depth test sorts them out.
        if (std::fabs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Sampled at the pixel's centre. For corners (0,0), (4,0), (0,4) the area is 16,
                // and pixel (0,0) gets weights 0.75, 0.125 and 0.125, which sum to 1.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                // Zero weights count as inside, so neighbouring triangles leave no gap along a
                // shared edge.
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const auto at = static_cast<std::size_t>(y * w + x);
                if (z <= depth[at]) continue;
                depth[at] = z;
                color[at] = t.color;
            }
    }
    // A pale rim round the silhouette keeps a black gun readable on the dark stage.
    const Color rim(0.78f, 0.74f, 0.62f, 0.7f);
    // 4 working pixels, which is 2 in the finished picture whatever `oversample` is.
    const int reach = 2 * oversample;
    // Grown by `reach` along rows, then along columns.
    std::vector<std::uint8_t> across(static_cast<std::size_t>(w * h), 0), grown(across.size(), 0);
    // Two passes of at most 9 writes a pixel cover the same 9 by 9 square that a single pass would
    // need 81 for.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (color[static_cast<std::size_t>(y * w + x)].w > 0.0f)
                for (int u = std::max(0, x - reach); u <= std::min(w - 1, x + reach); ++u)
                    across[static_cast<std::size_t>(y * w + u)] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (across[static_cast<std::size_t>(y * w + x)])
                for (int v = std::max(0, y - reach); v <= std::min(h - 1, y + reach); ++v)
                    grown[static_cast<std::size_t>(v * w + x)] = 1;
    std::vector<Color> rimmed = color;
    // Only pixels the gun left empty take the rim, so it surrounds the gun without painting over
    // it.
    for (std::size_t i = 0; i < rimmed.size(); ++i)
        if (grown[i] && color[i].w <= 0.0f) rimmed[i] = rim;
    color.swap(rimmed);
    // Averaged down, so the edges are smooth at the size the screens draw it.
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            Color sum(0.0f);
            for (int j = 0; j < oversample; ++j)
                for (int i = 0; i < oversample; ++i) {
                    const Color& c =
                        color[static_cast<std::size_t>((y * oversample + j) * w + x * oversample + i)];
                    // Colour is weighted by alpha, so empty black samples do not darken the edges.
                    // With two opaque samples and two empty ones, alpha averages to 0.5 and the
                    // colour, divided by that 0.5 below, is the gun's own again.
                    sum += Color(Vec3(c) * c.w, c.w);
                }
            sum /= static_cast<float>(oversample * oversample);
            picture->setPixel(x, y, sum.w > 0.0f ? Color(Vec3(sum) / sum.w, sum.w) : Color(0.0f));
        }
    return picture;
}

}  // namespace

std::string shopWeaponPictureTexture(engine::Engine& engine, int number) {
    const std::optional<Finish> finish = finishOf(number);
    if (!finish) return {};
    const std::string name = "ShopWeapon" + std::to_string(number);
    // The function captures the name and finish by value because it may run long after this call's
    // locals are gone.
    engine::render::TextureLibrary::of(engine).define(name,
                                                      [name, f = *finish] { return renderPicture(name, f); });
    return name;
}

engine::Object& shopWeaponPicture(engine::Scene& scene, engine::Object& parent, const style::Place& place,
                                  int number, const std::string& name) {
    // The box is made before the number is checked, so the caller gets an object to lay out in
    // either case.
    engine::Object& picture = style::node(scene, parent, name, place);
    const std::string texture = shopWeaponPictureTexture(scene.engine(), number);
    if (texture.empty()) return picture;
    auto& img = picture.addComponent<engine::ui::Image>();
    img.texture = texture;
    // Presses pass through the picture to whatever lies beneath it.
    img.raycastTarget = false;
    return picture;
}

}  // namespace ridgeline
