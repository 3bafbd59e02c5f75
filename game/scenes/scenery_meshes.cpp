#include "game/scenes/scenery_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace ridgeline::scenes {

using namespace engine;
using engine::render::Mesh;
using engine::render::Vertex;

namespace {

constexpr float pi = 3.14159265f;

Quat yawed(float radians) {
    return glm::angleAxis(radians, Vec3(0, 1, 0));
}

Mat4 placed(Vec3 at, Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = Vec3(1.0f)) {
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

// Repeatable noise in -1..1 from a position: the lumps of rocks and crowns.
float lump(Vec3 p, float seed) {
    return 0.5f * std::sin(p.x * 3.1f + seed) * std::sin(p.y * 2.7f + seed * 1.7f) +
           0.3f * std::sin(p.z * 4.3f + p.x * 1.3f + seed * 2.3f) +
           0.2f * std::sin((p.x + p.y + p.z) * 7.1f + seed);
}

// A coarser copy moved and stretched into `box`, so that its outline spans what the
// detailed mesh spans: fewer segments round a ball cut its sides in.
std::shared_ptr<Mesh> fittedTo(const Mesh& coarse, const render::Aabb& box) {
    auto m = std::make_shared<Mesh>(coarse);
    m->recalculateBounds();
    const render::Aabb from = m->bounds();
    const Vec3 span = glm::max(from.max - from.min, Vec3(1e-5f));
    const Vec3 k = (box.max - box.min) / span;
    for (Vertex& v : m->vertices) v.position = box.min + (v.position - from.min) * k;
    m->recalculateNormals();
    m->recalculateBounds();
    return m;
}

void finish(Mesh& m, const Mesh* lod, float lodDistance) {
    m.recalculateBounds();
    if (lod) {
        auto far = std::make_shared<Mesh>(*lod);
        far->recalculateBounds();
        m.lod = std::move(far);
        m.lodDistance = lodDistance;
    }
}

}  // namespace

Vec2 MeshBuilder::uvOf(Vec3 p, Vec3 n) const {
    const Vec3 a = glm::abs(n);
    Vec2 uv;
    if (a.y >= a.x && a.y >= a.z)
        uv = {p.x, p.z};
    else if (a.x >= a.z)
        uv = {n.x > 0 ? -p.z : p.z, p.y};
    else
        uv = {n.z > 0 ? p.x : -p.x, p.y};
    return uv / tile_;
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    const Vec3 cr = glm::cross(b - a, d - a);
    if (glm::length(cr) < 1e-9f) return;
    const Vec3 n = glm::normalize(cr);
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vec3 p : {a, b, c, d}) mesh_.vertices.push_back({p, n, uvOf(p, n)});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(base + i);
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 cr = glm::cross(b - a, c - a);
    if (glm::length(cr) < 1e-9f) return;
    const Vec3 n = glm::normalize(cr);
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (Vec3 p : {a, b, c}) mesh_.vertices.push_back({p, n, uvOf(p, n)});
    for (std::uint32_t i : {0u, 1u, 2u}) mesh_.indices.push_back(base + i);
}

void MeshBuilder::box(Vec3 center, Vec3 size, Quat rotation, bool bottom, bool back) {
    const Vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return center + rotation * Vec3(x * h.x, y * h.y, z * h.z); };
    quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));                // +z
    if (back) quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -z
    quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));                // +x
    quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));            // -x
    quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));                // top
    if (bottom) quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));
}

void MeshBuilder::add(const Mesh& mesh, const Mat4& transform, float uvScale) {
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const Vertex& v : mesh.vertices)
        mesh_.vertices.push_back(
            {Vec3(transform * Vec4(v.position, 1.0f)), glm::normalize(normals * v.normal), v.uv * uvScale});
    for (std::uint32_t i : mesh.indices) mesh_.indices.push_back(base + i);
}

std::shared_ptr<Mesh> MeshBuilder::build() const {
    auto m = std::make_shared<Mesh>(mesh_);
    m->recalculateBounds();
    return m;
}

// ---- Houses ----

namespace {

struct Opening {
    float u0, u1, y0, y1;
    bool door;
};

// One side of a house: the plane at `origin` facing `normal`, u along `along` from -width/2.
struct Facade {
    Vec3 origin, along, normal;
    float width;
    Vec3 at(float u, float y, float out = 0.0f) const {
        return origin + along * u + Vec3(0, y, 0) + normal * out;
    }
};

struct HouseBuilders {
    MeshBuilder walls, trim, roof, glass, litGlass;
    // The trim has a middle level too: its small boxes are most of a house's triangles.
    MeshBuilder trimMid, wallsLod, trimLod, glassLod, litGlassLod;
};

// The wall face with holes where the openings are, and none behind the trim that stands in
// front of it (`covered`: the base, the corner boards, the band under the eaves): a wall
// drawn there is shaded and then painted over, on every house on screen. The face is cut
// into a grid along the rectangles' edges and every cell outside them is kept.
void facadeWall(MeshBuilder& b, const Facade& f, float bottom, float top,
                const std::vector<Opening>& openings, const std::vector<Opening>& covered) {
    std::vector<float> us{-f.width * 0.5f, f.width * 0.5f}, ys{bottom, top};
    for (const auto* list : {&openings, &covered})
        for (const Opening& o : *list) {
            us.insert(us.end(), {std::clamp(o.u0, us[0], us[1]), std::clamp(o.u1, us[0], us[1])});
            ys.insert(ys.end(), {std::clamp(o.y0, ys[0], ys[1]), std::clamp(o.y1, ys[0], ys[1])});
        }
    std::sort(us.begin(), us.end());
    std::sort(ys.begin(), ys.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < us.size(); ++i) {
            const float cu = (us[i] + us[i + 1]) * 0.5f, cy = (ys[j] + ys[j + 1]) * 0.5f;
            bool inside = false;
            for (const auto* list : {&openings, &covered})
                for (const Opening& o : *list) inside |= cu > o.u0 && cu < o.u1 && cy > o.y0 && cy < o.y1;
            if (inside) continue;
            b.quad(f.at(us[i], ys[j]), f.at(us[i + 1], ys[j]), f.at(us[i + 1], ys[j + 1]),
                   f.at(us[i], ys[j + 1]));
        }
}

// Every such box stands on the wall face or on an opening's back, so its back is never seen;
// its underside only where no wall is left behind it to close it.
void box(MeshBuilder& b, const Facade& f, float u0, float u1, float y0, float y1, float out0, float out1,
         bool bottom = false) {
    const Vec3 c = f.at((u0 + u1) * 0.5f, (y0 + y1) * 0.5f, (out0 + out1) * 0.5f);
    // Turned so that the box's x runs along the wall and its z out of it.
    b.box(c, Vec3(u1 - u0, y1 - y0, out1 - out0), yawed(std::atan2(-f.along.z, f.along.x)), bottom, false);
}
void box(std::initializer_list<MeshBuilder*> into, const Facade& f, float u0, float u1, float y0, float y1,
         float out0, float out1, bool bottom = false) {
    for (MeshBuilder* b : into) box(*b, f, u0, u1, y0, y1, out0, out1, bottom);
}

// An opening's reveals and back (glass or a door leaf) set `depth` into the wall, and its
// frame standing out of the face.
void opening(HouseBuilders& h, const Facade& f, const Opening& o, bool lit) {
    const float depth = 0.22f, frame = 0.1f, out = 0.06f;
    MeshBuilder& w = h.walls;
    // Each reveal faces into the opening.
    w.quad(f.at(o.u0, o.y0), f.at(o.u0, o.y0, -depth), f.at(o.u0, o.y1, -depth), f.at(o.u0, o.y1));  // left
    w.quad(f.at(o.u1, o.y0, -depth), f.at(o.u1, o.y0), f.at(o.u1, o.y1), f.at(o.u1, o.y1, -depth));  // right
    w.quad(f.at(o.u0, o.y1), f.at(o.u0, o.y1, -depth), f.at(o.u1, o.y1, -depth), f.at(o.u1, o.y1));  // head
    w.quad(f.at(o.u0, o.y0, -depth), f.at(o.u0, o.y0), f.at(o.u1, o.y0), f.at(o.u1, o.y0, -depth));  // sill
    for (MeshBuilder* back :
         {o.door ? &h.trim : (lit ? &h.litGlass : &h.glass), o.door ? &h.trimMid : nullptr})
        if (back)
            back->quad(f.at(o.u0, o.y0, -depth), f.at(o.u1, o.y0, -depth), f.at(o.u1, o.y1, -depth),
                       f.at(o.u0, o.y1, -depth));
    MeshBuilder& backLod = o.door ? h.trimLod : (lit ? h.litGlassLod : h.glassLod);
    backLod.quad(f.at(o.u0, o.y0, 0.02f), f.at(o.u1, o.y0, 0.02f), f.at(o.u1, o.y1, 0.02f),
                 f.at(o.u0, o.y1, 0.02f));
    // The frame: head and jambs, and a sill that stands further out under a window. From the
    // middle distance on, the boards on a door and the glazing bars (a pixel or two wide
    // there) are left out.
    MeshBuilder& t = h.trim;
    const auto both = {&h.trim, &h.trimMid};
    box(both, f, o.u0 - frame, o.u1 + frame, o.y1, o.y1 + frame, -0.02f, out);
    box(both, f, o.u0 - frame, o.u0, o.y0, o.y1, -0.02f, out);
    box(both, f, o.u1, o.u1 + frame, o.y0, o.y1, -0.02f, out);
    if (o.door) {
        // Boards on the leaf, and a step before it.
        for (float k : {0.3f, 0.7f}) {
            const float y = o.y0 + (o.y1 - o.y0) * k;
            box(t, f, o.u0 + 0.08f, o.u1 - 0.08f, y - 0.05f, y + 0.05f, -depth, -depth + 0.04f);
        }
        box(both, f, o.u0 - 0.25f, o.u1 + 0.25f, o.y0 - 0.6f, o.y0, -0.02f, 0.35f);
    } else {
        box(both, f, o.u0 - frame * 1.6f, o.u1 + frame * 1.6f, o.y0 - frame, o.y0, -0.02f, out * 2.2f);
        // Glazing bars.
        const float um = (o.u0 + o.u1) * 0.5f, ym = (o.y0 + o.y1) * 0.55f;
        box(t, f, um - 0.03f, um + 0.03f, o.y0, o.y1, -depth, -depth + 0.05f);
        box(t, f, o.u0, o.u1, ym - 0.03f, ym + 0.03f, -depth, -depth + 0.05f);
    }
}

}  // namespace

HouseMeshes houseMeshes(Vec3 size, const HouseStyle& style, float lodDistance) {
    HouseBuilders h{MeshBuilder(style.wallTile), MeshBuilder(style.trimTile),
                    MeshBuilder(style.roofTile), MeshBuilder(1.0f),
                    MeshBuilder(1.0f),           MeshBuilder(style.trimTile),
                    MeshBuilder(style.wallTile), MeshBuilder(style.trimTile),
                    MeshBuilder(1.0f),           MeshBuilder(1.0f)};
    const float w = size.x, d = size.z, top = size.y, bottom = -0.6f;
    const Facade sides[4] = {
        {{0, 0, d * 0.5f}, {1, 0, 0}, {0, 0, 1}, w},     // front, with the door
        {{0, 0, -d * 0.5f}, {-1, 0, 0}, {0, 0, -1}, w},  // back
        {{w * 0.5f, 0, 0}, {0, 0, -1}, {1, 0, 0}, d},
        {{-w * 0.5f, 0, 0}, {0, 0, 1}, {-1, 0, 0}, d},
    };
    const int storeys = std::max(1, static_cast<int>(top / 3.2f));
    const float storey = top / static_cast<float>(storeys);
    const float plinth = 0.45f;
    // How far each corner board reaches along the faces from the corner.
    const float cornerBoard = 0.27f;
    for (int s = 0; s < 4; ++s) {
        const Facade& f = sides[s];
        std::vector<Opening> openings;
        if (s == 0) openings.push_back({-0.65f, 0.65f, 0.05f, std::min(2.25f, storey - 0.5f), true});
        const int count = std::max(1, static_cast<int>(f.width / 3.0f));
        for (int level = 0; level < storeys; ++level)
            for (int i = 0; i < count; ++i) {
                const float u = ((static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f) * f.width;
                const float half = std::min(0.45f, f.width / static_cast<float>(count) * 0.25f);
                if (s == 0 && level == 0 && std::fabs(u) < 0.65f + half + 0.5f) continue;  // the door's place
                if (std::fabs(u) + half > f.width * 0.5f - 0.45f) continue;  // clear of the corners
                const float y0 = static_cast<float>(level) * storey + std::min(0.95f, storey * 0.3f);
                const float y1 = y0 + std::min(1.3f, storey * 0.45f);
                openings.push_back({u - half, u + half, y0, y1, false});
            }
        for (const Opening& o : openings) opening(h, f, o, style.litWindows && s == 1);
        // The base, broken by the door, and a band under the eaves.
        const float doorHalf = s == 0 ? 0.9f : 0.0f;
        // What the trim hides of this face: the base, the corner boards' fronts (below) and,
        // near only, the band.
        std::vector<Opening> covered;
        for (auto [u0, u1] : {std::pair{-f.width * 0.5f - 0.06f, s == 0 ? -doorHalf : f.width * 0.5f + 0.06f},
                              std::pair{doorHalf, f.width * 0.5f + 0.06f}}) {
            if (s != 0 && u0 > 0.0f) continue;
            box({&h.trim, &h.trimMid, &h.trimLod}, f, u0, u1, bottom, plinth, -0.02f, 0.07f);
            covered.push_back({u0, u1, bottom, plinth, false});
        }
        for (float end : {-1.0f, 1.0f}) {
            const float u = end * (f.width * 0.5f - cornerBoard);
            covered.push_back(
                {std::min(u, end * f.width * 0.5f), std::max(u, end * f.width * 0.5f), plinth, top, false});
        }
        facadeWall(h.wallsLod, f, bottom, top, {}, covered);
        box({&h.trim, &h.trimMid}, f, -f.width * 0.5f - 0.1f, f.width * 0.5f + 0.1f, top - 0.28f, top, -0.02f,
            0.1f, true);
        covered.push_back({-f.width * 0.5f, f.width * 0.5f, top - 0.28f, top, false});
        facadeWall(h.walls, f, bottom, top, openings, covered);
        for (int level = 1; level < storeys; ++level) {
            const float y = static_cast<float>(level) * storey;
            box({&h.trim, &h.trimMid}, f, -f.width * 0.5f - 0.05f, f.width * 0.5f + 0.05f, y - 0.08f,
                y + 0.08f, -0.02f, 0.05f);
        }
    }
    // Corner boards, standing 0.07 out of both faces.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const Vec3 c{sx * (w * 0.5f - 0.1f), (plinth + top) * 0.5f, sz * (d * 0.5f - 0.1f)};
            const Vec3 size(cornerBoard + 0.07f, top - plinth, cornerBoard + 0.07f);
            for (MeshBuilder* m : {&h.trim, &h.trimMid, &h.trimLod}) m->box(c, size, Quat(1, 0, 0, 0), false);
        }
    if (style.gabled) {
        // The ridge runs along the longer side; eaves overhang the walls.
        const bool alongX = w >= d;
        const float length = alongX ? w : d, span = alongX ? d : w;
        const float eave = 0.5f, gableOver = 0.35f, thick = 0.14f;
        const float rise = std::min(3.0f, span * 0.5f * 0.62f);
        const float half = span * 0.5f + eave;
        const float slope = std::atan2(rise, span * 0.5f);
        const float run = half / std::cos(slope);
        const Quat turn = alongX ? Quat(1, 0, 0, 0) : yawed(pi * 0.5f);
        for (float side : {-1.0f, 1.0f}) {
            // Each slope: its lower edge past the wall by the eave, its top on the ridge.
            const Vec3 mid =
                turn * Vec3(0.0f, top + rise - (half * 0.5f) * std::tan(slope), side * half * 0.5f);
            const Quat tilt = turn * glm::angleAxis(side * slope, Vec3(1, 0, 0));
            h.roof.box(mid + Vec3(0, thick * 0.5f, 0), Vec3(length + 2.0f * gableOver, thick, run), tilt);
            // The gable ends, in the wall's own surface.
            const Vec3 a = turn * Vec3(side * length * 0.5f, top, -span * 0.5f);
            const Vec3 b = turn * Vec3(side * length * 0.5f, top, span * 0.5f);
            const Vec3 c = turn * Vec3(side * length * 0.5f, top + rise, 0.0f);
            for (MeshBuilder* m : {&h.walls, &h.wallsLod}) {
                if (side > 0)
                    m->triangle(a, c, b);
                else
                    m->triangle(a, b, c);
            }
        }
        h.roof.box(turn * Vec3(0, top + rise + thick, 0), Vec3(length + 2.0f * gableOver + 0.1f, 0.16f, 0.3f),
                   turn);
        // A chimney through one slope.
        h.roof.box(turn * Vec3(length * 0.25f, top + rise * 0.75f, span * 0.15f),
                   Vec3(0.6f, rise * 0.9f + 0.8f, 0.6f), turn, false);
    } else {
        // A flat roof behind a parapet, with a water tank on it.
        h.roof.box({0, top + 0.05f, 0}, {w - 0.1f, 0.1f, d - 0.1f}, Quat(1, 0, 0, 0), false);
        const float t = 0.25f, p = 0.6f;
        for (MeshBuilder* m : {&h.walls, &h.wallsLod}) {
            m->box({0, top + p * 0.5f, d * 0.5f - t * 0.5f}, {w, p, t}, Quat(1, 0, 0, 0), false);
            m->box({0, top + p * 0.5f, -d * 0.5f + t * 0.5f}, {w, p, t}, Quat(1, 0, 0, 0), false);
            m->box({w * 0.5f - t * 0.5f, top + p * 0.5f, 0}, {t, p, d - 2 * t}, Quat(1, 0, 0, 0), false);
            m->box({-w * 0.5f + t * 0.5f, top + p * 0.5f, 0}, {t, p, d - 2 * t}, Quat(1, 0, 0, 0), false);
        }
        for (MeshBuilder* m : {&h.trim, &h.trimMid})
            m->box({0, top + p + 0.04f, 0}, {w + 0.08f, 0.08f, d + 0.08f}, Quat(1, 0, 0, 0), false);
        h.roof.box({w * 0.22f, top + 0.8f, -d * 0.18f}, {1.2f, 1.4f, 1.2f});
    }
    if (style.porch) {
        // Deck, two posts and a lean-to roof before the door.
        const float pw = std::min(w - 0.8f, 3.6f), depth = 1.9f, z0 = d * 0.5f;
        const float high = std::min(2.9f, storey - 0.1f), low = high - 0.4f;
        for (MeshBuilder* m : {&h.trim, &h.trimMid, &h.trimLod}) {
            m->box({0, -0.15f, z0 + depth * 0.5f}, {pw, 0.4f, depth}, Quat(1, 0, 0, 0), false);
            for (float sx : {-1.0f, 1.0f})
                m->box({sx * (pw * 0.5f - 0.12f), low * 0.5f, z0 + depth - 0.15f}, {0.16f, low, 0.16f},
                       Quat(1, 0, 0, 0), false);
        }
        for (MeshBuilder* m : {&h.trim, &h.trimMid})
            m->box({0, low - 0.08f, z0 + depth - 0.15f}, {pw, 0.16f, 0.16f}, Quat(1, 0, 0, 0), false);
        const float slope = std::atan2(high - low, depth + 0.3f);
        const float len = (depth + 0.3f) / std::cos(slope);
        h.roof.box({0, (high + low) * 0.5f + 0.06f, z0 + (depth + 0.3f) * 0.5f}, {pw + 0.5f, 0.1f, len},
                   glm::angleAxis(slope, Vec3(1, 0, 0)));
    }
    HouseMeshes out{h.walls.build(), h.trim.build(),     h.roof.build(),
                    h.glass.build(), h.litGlass.build(), h.trimMid.build()};
    finish(*out.walls, h.wallsLod.build().get(), lodDistance);
    finish(*out.trimMid, h.trimLod.build().get(), lodDistance);
    out.trim->lod = out.trimMid;
    out.trim->lodDistance = std::min(houseTrimMidDistance, lodDistance);
    if (!h.glass.empty()) finish(*out.glass, h.glassLod.build().get(), lodDistance);
    if (!h.litGlass.empty()) finish(*out.litGlass, h.litGlassLod.build().get(), lodDistance);
    if (h.glass.empty()) out.glass = nullptr;
    if (h.litGlass.empty()) out.litGlass = nullptr;
    return out;
}

// ---- Cover ----

std::shared_ptr<Mesh> crateMesh() {
    // The crate texture already shows a side's planks; uvs one per face.
    auto m = Mesh::box(Vec3(1.14f));
    return m;
}

std::shared_ptr<Mesh> crateBattensMesh() {
    // Edge battens standing proud of the sides, so the crate has corners that catch light.
    MeshBuilder b(0.6f);
    const float s = 0.6f, t = 0.08f;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) b.box({x * (s - t * 0.5f), 0, z * (s - t * 0.5f)}, {t, 2 * s, t});
    for (float y : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f})
            b.box({0, y * (s - t * 0.5f), z * (s - t * 0.5f)}, {2 * s - 2 * t, t, t});
        for (float x : {-1.0f, 1.0f})
            b.box({x * (s - t * 0.5f), y * (s - t * 0.5f), 0}, {t, t, 2 * s - 2 * t});
    }
    return b.build();
}

namespace {

// A ball pushed out towards its box: flat faces, rounded seams, as a filled sack is.
Mesh bag(int segments, int rings) {
    Mesh m = *Mesh::sphere(0.5f, segments, rings);
    for (Vertex& v : m.vertices) {
        const Vec3 q = v.position * 2.0f;
        v.position = 0.5f * glm::sign(q) * glm::pow(glm::abs(q), Vec3(0.9f, 0.8f, 0.55f));
    }
    m.recalculateNormals();
    return m;
}

// Three courses of bags laid in bond; `perCourse` false lays each course as one long bag.
std::shared_ptr<Mesh> sandbagCourses(float tile, const Mesh& sack, bool perCourse) {
    MeshBuilder b(tile);
    const float length = 3.2f, course = 0.3f;
    for (int row = 0; row < 3; ++row) {
        const int bags = row == 2 ? 5 : 6;
        const float bagLength = length / 5.6f;
        const float y = -0.45f + course * (static_cast<float>(row) + 0.5f);
        const float depth = 0.85f - 0.08f * static_cast<float>(row);
        if (!perCourse) {
            const float span = (static_cast<float>(bags - 1) * 0.97f + 0.9f) * bagLength;
            b.add(sack, placed({0, y, 0}, Quat(1, 0, 0, 0), {span, course * 1.05f, depth}), 1.0f / tile);
            continue;
        }
        for (int i = 0; i < bags; ++i) {
            const float x = (static_cast<float>(i) - static_cast<float>(bags - 1) * 0.5f) * bagLength * 0.97f;
            const float jitter = 0.03f * std::sin(static_cast<float>(i * 7 + row * 3));
            b.add(sack,
                  placed({x, y, jitter}, glm::angleAxis(jitter * 2.0f, Vec3(0, 1, 0)),
                         {bagLength * 0.9f, course * 1.05f, depth}),
                  1.0f / tile);
        }
    }
    return b.build();
}

}  // namespace

std::shared_ptr<Mesh> sandbagsMesh(float tile, float lodDistance) {
    // Each bag is 120 triangles up close; past the first distance its seams are a pixel and
    // coarser bags do, past the second a course reads as one roll.
    auto near = sandbagCourses(tile, bag(10, 6), true);
    near->recalculateBounds();
    auto mid = fittedTo(*sandbagCourses(tile, bag(8, 4), true), near->bounds());
    finish(*mid, fittedTo(*sandbagCourses(tile, bag(8, 4), false), near->bounds()).get(), lodDistance * 3.5f);
    near->lod = mid;
    near->lodDistance = lodDistance;
    return near;
}

std::shared_ptr<Mesh> lowWallMesh(float tile) {
    // Body with a base course; the coping is its own mesh, in trim.
    MeshBuilder b(tile);
    b.box({0, -0.1f, 0}, {4.0f, 1.4f, 0.45f}, Quat(1, 0, 0, 0), false);
    b.box({0, -0.7f, 0}, {4.06f, 0.2f, 0.55f}, Quat(1, 0, 0, 0), false);
    return b.build();
}

std::shared_ptr<Mesh> lowWallCapMesh(float tile) {
    MeshBuilder b(tile);
    b.box({0, 0.7f, 0}, {4.1f, 0.2f, 0.56f});
    for (float x : {-1.0f, 1.0f}) b.box({x * 1.85f, -0.1f, 0}, {0.36f, 1.4f, 0.55f}, Quat(1, 0, 0, 0), false);
    return b.build();
}

std::shared_ptr<Mesh> logMesh(float tile) {
    // A trunk lying along x, a little thicker at its root end, with two broken-off branches.
    MeshBuilder b(tile);
    const auto body = Mesh::cylinder(0.5f, 1.0f, 10);
    Mesh tapered = *body;
    for (Vertex& v : tapered.vertices) {
        const float k = 0.9f + 0.2f * (v.position.y + 0.5f);
        v.position.x *= k;
        v.position.z *= k;
    }
    b.add(tapered, placed({0, 0, 0}, glm::angleAxis(pi * 0.5f, Vec3(0, 0, 1)), {0.8f, 3.2f, 0.8f}),
          1.0f / tile);
    for (auto [x, yaw] : {std::pair{0.6f, 0.9f}, std::pair{-0.8f, -2.1f}}) {
        const Quat r = yawed(yaw) * glm::angleAxis(0.9f, Vec3(1, 0, 0));
        b.add(*body, placed(Vec3(x, 0.2f, 0.0f) + r * Vec3(0, 0.35f, 0), r, {0.14f, 0.6f, 0.14f}),
              1.0f / tile);
    }
    return b.build();
}

namespace {

Mesh boulder(int variant, float tile, int segments, int rings) {
    Mesh m = *Mesh::sphere(0.5f, segments, rings);
    const float seed = 1.7f + static_cast<float>(variant) * 2.9f;
    for (Vertex& v : m.vertices) {
        Vec3 p = v.position;
        const float r = 1.0f + 0.22f * lump(p * 2.0f, seed) + 0.08f * lump(p * 5.0f, seed * 1.3f);
        p *= r;
        // Flat underneath, where it sits in the ground; flatter faces on top.
        p.y = std::max(p.y, -0.22f);
        if (p.y > 0.3f) p.y = 0.3f + (p.y - 0.3f) * 0.6f;
        v.position = p;
    }
    m.recalculateNormals();
    MeshBuilder b(tile);
    b.add(m, Mat4(1.0f), 1.0f);
    Mesh out = *b.build();
    // Planar coordinates so the stone's grain keeps one size over the whole boulder.
    for (Vertex& v : out.vertices)
        v.uv = Vec2(v.position.x + v.position.y * 0.5f, v.position.z + v.position.y * 0.5f) / tile;
    return out;
}

}  // namespace

std::shared_ptr<Mesh> rockMesh(int variant, float tile, float lodDistance) {
    auto out = std::make_shared<Mesh>(boulder(variant, tile, 14, 9));
    out->recalculateBounds();
    finish(*out, fittedTo(boulder(variant, tile, 8, 5), out->bounds()).get(), lodDistance);
    return out;
}

// ---- Trees ----

namespace {

std::shared_ptr<Mesh> taperedCylinder(float r0, float r1, float height, int segments, float tile) {
    Mesh m = *Mesh::cylinder(0.5f, 1.0f, segments);
    for (Vertex& v : m.vertices) {
        const float t = v.position.y + 0.5f;
        const float r = (r0 + (r1 - r0) * t) * 2.0f;
        v.position.x *= r;
        v.position.z *= r;
        v.position.y = t * height;
        v.uv = Vec2(v.uv.x * 2.0f * pi * r0, v.position.y) / tile;
    }
    m.recalculateNormals();
    m.recalculateBounds();
    return std::make_shared<Mesh>(m);
}

// A tier of branches: a jagged skirt whose tips droop below its root ring.
void tier(MeshBuilder& b, float y, float radius, float height, int points, float twist) {
    const Vec3 apex{0, y + height, 0};
    std::vector<Vec3> rim;
    for (int i = 0; i < points * 2; ++i) {
        const float a = twist + static_cast<float>(i) * pi / static_cast<float>(points);
        const bool tip = i % 2 == 0;
        const float r = tip ? radius : radius * 0.7f;
        rim.push_back({r * std::cos(a), y + (tip ? -0.25f * height : 0.05f * height), r * std::sin(a)});
    }
    const Vec3 under{0, y + 0.15f * height, 0};
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const Vec3 p = rim[i], q = rim[(i + 1) % rim.size()];
        b.triangle(apex, q, p);
        b.triangle(under, p, q);
    }
}

}  // namespace

TreeMeshes conifer(int variant, float lodDistance) {
    const float v = static_cast<float>(variant);
    MeshBuilder crown(1.5f), lod(1.5f);
    // Top first: each tier's cone runs up inside the one above it, and drawn after that one
    // its hidden top fails the depth test instead of being shaded and then painted over.
    tier(crown, 5.8f, 0.38f, 0.9f, 5, v);  // a tip above the last tier
    const int tiers = 5;
    for (int i = tiers - 1; i >= 0; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(tiers - 1);
        const float y = 1.3f + t * 3.9f;
        const float radius = (1.75f - 1.25f * t) * (1.0f + 0.06f * std::sin(v * 3.0f + t * 5.0f));
        tier(crown, y, radius, 1.55f - 0.35f * t, 8 - i / 2, v * 0.7f + t * 1.3f);
    }
    // Far away: three tiers, fewer points, the same height and reach.
    tier(lod, 5.1f, 0.62f, 1.6f, 5, v);
    tier(lod, 3.2f, 1.2f, 1.9f, 5, v + 0.5f);
    tier(lod, 1.3f, 1.75f, 2.2f, 6, v);
    auto c = crown.build();
    finish(*c, lod.build().get(), lodDistance);
    // The trunk shows only under the lowest tier and is closed in by it from 1.6 m up, so it
    // ends inside it (tapering as a 6 m trunk would): the trunks draw before the crowns, and
    // the rest of a 6 m one was shaded only to be covered.
    constexpr float trunkHeight = 2.2f, baseRadius = 0.2f, topRadius = 0.06f;
    const float endRadius = baseRadius + (topRadius - baseRadius) * trunkHeight / 6.0f;
    auto trunk = taperedCylinder(baseRadius, endRadius, trunkHeight, 7, 1.0f);
    finish(*trunk, taperedCylinder(baseRadius, endRadius, trunkHeight, 4, 1.0f).get(), lodDistance);
    return {trunk, c};
}

TreeMeshes broadleaf(int variant, float lodDistance) {
    const float v = static_cast<float>(variant);
    // A trunk that forks into three limbs under the crown.
    MeshBuilder trunk(1.0f);
    trunk.add(*taperedCylinder(0.24f, 0.16f, 2.6f, 8, 1.0f), Mat4(1.0f));
    for (int i = 0; i < 3; ++i) {
        const float a = v + static_cast<float>(i) * 2.1f;
        const Quat r = yawed(a) * glm::angleAxis(0.55f, Vec3(1, 0, 0));
        trunk.add(*taperedCylinder(0.15f, 0.07f, 1.6f, 6, 1.0f), placed({0, 2.45f, 0}, r));
    }
    auto t = trunk.build();
    finish(*t, taperedCylinder(0.24f, 0.12f, 3.6f, 4, 1.0f).get(), lodDistance);
    // Lobes of foliage heaped round the top, each a lumpy ball.
    MeshBuilder crown(1.5f);
    const auto ball = Mesh::sphere(0.5f, 10, 7);
    Mesh lobe = *ball;
    constexpr float lumpiness = 0.16f;
    for (Vertex& p : lobe.vertices) p.position *= 1.0f + lumpiness * lump(p.position * 3.0f, v + 0.3f);
    lobe.recalculateNormals();
    const Vec3 lobes[] = {{0.0f, 4.3f, 0.0f},   {1.0f, 3.7f, 0.3f}, {-0.9f, 3.8f, 0.5f}, {0.2f, 3.6f, -1.0f},
                          {-0.4f, 4.9f, -0.3f}, {0.6f, 4.7f, 0.7f}, {-0.2f, 3.4f, 1.0f}};
    std::vector<Mat4> placements;
    for (int i = 0; i < 7; ++i) {
        const float s = 2.0f + 0.35f * std::sin(v * 2.0f + static_cast<float>(i));
        placements.push_back(placed(lobes[i], yawed(v + static_cast<float>(i)), {s, s * 0.8f, s}));
    }
    // The lobes overlap by half: the faces of one that lie inside another are never seen from
    // anywhere, but shaded wherever they are drawn first. A face is inside a lobe when its
    // corners are all within the ball its lumps never dent (the ball is convex).
    const float innerRadius = 0.5f * (1.0f - lumpiness);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        Mesh kept = lobe;
        kept.indices.clear();
        for (std::size_t k = 0; k + 2 < lobe.indices.size(); k += 3) {
            bool hidden = false;
            for (std::size_t j = 0; j < placements.size() && !hidden; ++j) {
                if (j == i) continue;
                const Mat4 into = glm::inverse(placements[j]) * placements[i];
                hidden = true;
                for (std::size_t c = 0; c < 3 && hidden; ++c) {
                    const Vec3 p = Vec3(into * Vec4(lobe.vertices[lobe.indices[k + c]].position, 1.0f));
                    hidden = glm::length(p) < innerRadius;
                }
            }
            if (!hidden)
                kept.indices.insert(kept.indices.end(), lobe.indices.begin() + k,
                                    lobe.indices.begin() + k + 3);
        }
        crown.add(kept, placements[i], 1.0f / 1.5f);
    }
    auto c = crown.build();
    // Far away: one lumpy ball that fills the same box.
    const render::Aabb box = c->bounds();
    MeshBuilder lod(1.5f);
    lod.add(lobe, placed(box.center(), Quat(1, 0, 0, 0), box.max - box.min), 1.0f / 1.5f);
    finish(*c, lod.build().get(), lodDistance);
    return {t, c};
}

std::shared_ptr<Mesh> cardClump(float width, float height, int cards) {
    MeshBuilder b(1.0f);
    for (int i = 0; i < cards; ++i) {
        const float a = static_cast<float>(i) * pi / static_cast<float>(cards) + 0.3f;
        const Vec3 along{std::cos(a) * width * 0.5f, 0, std::sin(a) * width * 0.5f};
        b.quad(-along, along, along + Vec3(0, height, 0), -along + Vec3(0, height, 0));
    }
    auto m = b.build();
    // The card's picture, root at v = 0; normals lean up so both faces light like foliage.
    for (std::size_t i = 0; i < m->vertices.size(); ++i) {
        Vertex& vx = m->vertices[i];
        const int corner = static_cast<int>(i % 4);
        vx.uv = Vec2(corner == 0 || corner == 3 ? 0.0f : 1.0f, corner < 2 ? 0.0f : 1.0f);
        vx.normal = glm::normalize(vx.normal * 0.4f + Vec3(0, 1, 0));
    }
    return m;
}

}  // namespace ridgeline::scenes
