/*
 * Builds triangle meshes from code and keeps what goes with them: bounds, an id, a version and,
 * for grids, a height field. Round shapes hand a profile and a normal function to lathe, which
 * appends rings of vertices; cylinder and cone then append flat discs. Planes and terrain fill a
 * HeightField, which gridMesh turns into vertices and stores a copy of in the mesh. The generators
 * leave the bounds set. After editing vertices by hand, call recalculateNormals if the shape
 * changed, then markChanged, which raises the version and refreshes the bounds.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/log.h"

namespace engine::render {

namespace {

// Atomic, so meshes made on several threads at once still get different ids. Counting starts at 1,
// which leaves 0 free.
std::uint64_t nextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr float pi = 3.14159265358979f;

// Appends a ring-and-segment surface of revolution around Y. `profile(t)` gives (radius,
// y) for t in 0..1 from bottom to top; normals come from `normal(t, angle)`.
template <class Profile, class Normal>
void lathe(Mesh& m, int segments, int steps, Profile profile, Normal normal, float v0, float v1) {
    // Indices are offset by the vertices already present, so several shapes can be appended to one
    // mesh.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    std::vector<bool> pole(static_cast<std::size_t>(steps + 1));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Vec2 ry = profile(t);
        // A ring of no radius is a pole: snap it, and make no slivers there.
        pole[static_cast<std::size_t>(i)] = std::abs(ry.x) < 1e-5f;
        if (pole[static_cast<std::size_t>(i)]) ry.x = 0.0f;
        // One vertex more than there are segments: the last lies where the first does but has u =
        // 1 instead of 0, so the texture does not run backwards across the closing segment.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float a = u * 2.0f * pi;
            Vec3 dir(std::sin(a), 0.0f, std::cos(a));
            m.vertices.push_back(
                {Vec3(dir.x * ry.x, ry.y, dir.z * ry.x), normal(t, a), Vec2(u, v0 + (v1 - v0) * t)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < steps; ++i)
        for (int s = 0; s < segments; ++s) {
            // a is on the lower ring, b directly above it. With 24 segments a row has 25 vertices,
            // so i = 1, s = 0 gives a = base + 25 and b = base + 50. The quad is split from a to b
            // + 1. At a pole two corners coincide, so the triangle that would have no area is left
            // out.
            std::uint32_t a = base + static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(s);
            std::uint32_t b = a + row;
            if (!pole[static_cast<std::size_t>(i)]) m.indices.insert(m.indices.end(), {a, a + 1, b + 1});
            if (!pole[static_cast<std::size_t>(i + 1)]) m.indices.insert(m.indices.end(), {a, b + 1, b});
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(Mesh& m, float radius, float y, float facing, int segments) {
    // The rim gets its own vertices, even where a lathe ring has the same positions, because the
    // normals differ and the edge must stay hard.
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    Vec3 n(0.0f, facing, 0.0f);
    m.vertices.push_back({Vec3(0.0f, y, 0.0f), n, Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * pi;
        m.vertices.push_back({Vec3(std::sin(a) * radius, y, std::cos(a) * radius), n,
                              Vec2(0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f)});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = center + 1 + static_cast<std::uint32_t>(s);
        // The angle runs from +Z towards +X, which is counter-clockwise seen from above, so a disc
        // facing down needs the reverse order.
        if (facing > 0.0f)
            m.indices.insert(m.indices.end(), {center, a, a + 1});
        else
            m.indices.insert(m.indices.end(), {center, a + 1, a});
    }
}

// Needs at least 2 columns and 2 rows, since u and v divide by the count less one, and rows *
// columns heights. The callers ensure both.
std::shared_ptr<Mesh> gridMesh(const HeightField& field) {
    auto m = std::make_shared<Mesh>();
    const int cols = field.columns, rows = field.rows;
    m->vertices.reserve(static_cast<std::size_t>(cols * rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cols - 1);
            float v = static_cast<float>(r) / static_cast<float>(rows - 1);
            float x = (u - 0.5f) * field.size.x, z = (v - 0.5f) * field.size.y;
            float h = field.heights[static_cast<std::size_t>(r * cols + c)];
            // UVs follow the size, one repeat per 10 units: a side of 50 runs from 0 to 5. plane()
            // overwrites them.
            m->vertices.push_back({Vec3(x, h, z), field.normalAt(x, z), Vec2(u, v) * field.size * 0.1f});
        }
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            auto a = static_cast<std::uint32_t>(r * cols + c);
            auto b = a + static_cast<std::uint32_t>(cols);
            // +Y facing with z growing "down" the grid: a, b, a+1 is counter-clockwise from above.
            m->indices.insert(m->indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m->heightField = field;
    m->recalculateBounds();
    return m;
}

}  // namespace

// Moves the centre as a point, then takes the absolute value of the matrix's 3x3 part times the
// half extents, which gives the reach along each axis without visiting eight corners. A unit cube
// turned 45 degrees about Y goes from a half extent of 0.5 to about 0.707 in x and z.
Aabb Aabb::transformed(const Mat4& m) const {
    Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    Vec3 e = extents();
    Vec3 r(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += std::abs(m[j][i]) * e[j];
    return {c - r, c + r};
}

// Agrees with the mesh at the samples and along cell edges. Inside a cell whose corners are not in
// one plane it can differ slightly, because the mesh uses two flat triangles there.
std::optional<float> HeightField::heightAt(float x, float z) const {
    if (columns < 2 || rows < 2 || heights.size() < static_cast<std::size_t>(columns * rows))
        return std::nullopt;
    float u = (x / size.x + 0.5f) * static_cast<float>(columns - 1);
    float v = (z / size.y + 0.5f) * static_cast<float>(rows - 1);
    // Written as a negated test so that NaN, from the input or from a zero size, also ends up here
    // and is not cast to int.
    if (!(u >= 0.0f && v >= 0.0f && u <= static_cast<float>(columns - 1) &&
          v <= static_cast<float>(rows - 1)))
        return std::nullopt;
    // The far edge belongs to the last cell. With 5 columns and a size of 10, x = 5 gives u = 4,
    // c0 = 3 and fu = 1, so the c0 + 1 read stays within the row.
    int c0 = std::min(static_cast<int>(u), columns - 2), r0 = std::min(static_cast<int>(v), rows - 2);
    float fu = u - static_cast<float>(c0), fv = v - static_cast<float>(r0);
    auto at = [&](int r, int c) { return heights[static_cast<std::size_t>(r * columns + c)]; };
    float h0 = at(r0, c0) + (at(r0, c0 + 1) - at(r0, c0)) * fu;
    float h1 = at(r0 + 1, c0) + (at(r0 + 1, c0 + 1) - at(r0 + 1, c0)) * fu;
    return h0 + (h1 - h0) * fv;
}

// Slopes come from samples one cell to either side; a surface y = h(x, z) has the normal (-dh/dx,
// 1, -dh/dz) before scaling.
Vec3 HeightField::normalAt(float x, float z) const {
    const float dx = size.x / static_cast<float>(std::max(columns - 1, 1));
    const float dz = size.y / static_cast<float>(std::max(rows - 1, 1));
    auto h = [&](float px, float pz) {
        // Clamped because heightAt gives nullopt beyond the border, and the fallback of 0 would
        // look like a cliff there.
        px = std::clamp(px, -size.x * 0.5f, size.x * 0.5f);
        pz = std::clamp(pz, -size.y * 0.5f, size.y * 0.5f);
        return heightAt(px, pz).value_or(0.0f);
    };
    float sx = (h(x + dx, z) - h(x - dx, z)) / (2.0f * dx);
    float sz = (h(x, z + dz) - h(x, z - dz)) / (2.0f * dz);
    return glm::normalize(Vec3(-sx, 1.0f, -sz));
}

Mesh::Mesh() : id_(nextMeshId()) {}

// Vertices, indices and heights are copied, but the lod mesh is shared. The version starts again
// at 1, which is fine beside a fresh id. Declaring this also means there is no implicit move:
// moving a Mesh copies it.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      indices(other.indices),
      heightField(other.heightField),
      lod(other.lod),
      lodDistance(other.lodDistance),
      id_(nextMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices = other.vertices;
        indices = other.indices;
        heightField = other.heightField;
        lod = other.lod;
        lodDistance = other.lodDistance;
        bounds_ = other.bounds_;
        // Keeps its own id; the new version tells GPU caches to upload again.
        markChanged();  // cppcheck-suppress operatorEqVarError
    }
    return *this;
}

// With lodDistance 20 here and 60 on the next mesh, a distance of 30 gives the second mesh and 70
// the third; exactly 20 stays on this one. The limit of 8 steps ends the walk even if the chain
// loops. The result is a plain pointer, kept alive by this mesh's lod chain.
const Mesh* Mesh::forDistance(float distance) const {
    const Mesh* m = this;
    for (int depth = 0; depth < 8 && m->lod && m->lodDistance > 0.0f && distance > m->lodDistance; ++depth)
        m = m->lod.get();
    return m;
}

// Normals and the height field are left as they are; an edit that moves vertices has to update
// those itself.
void Mesh::markChanged() {
    ++version_;
    recalculateBounds();
}

// An empty mesh gets a zero box at the origin. Vertices that no triangle uses still count.
void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices.front().position, hi = lo;
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    bounds_ = {lo, hi};
}

// Does not raise the version, so a mesh that was already drawn needs markChanged() afterwards.
// Vertices at the same position are not merged, so box edges stay hard.
void Mesh::recalculateNormals() {
    for (auto& v : vertices) v.normal = Vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalized on purpose: its length is twice the triangle's area, so large
        // triangles weigh more in the sum.
        Vec3 n = glm::cross(vertices[b].position - vertices[a].position,
                            vertices[c].position - vertices[a].position);
        vertices[a].normal += n;
        vertices[b].normal += n;
        vertices[c].normal += n;
    }
    for (auto& v : vertices) {
        float len = glm::length(v.normal);
        // Unused vertices and those with only zero-area triangles have no direction to normalize,
        // so they point up.
        v.normal = len > 1e-12f ? v.normal / len : Vec3(0.0f, 1.0f, 0.0f);
    }
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it so that u x v = normal.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // On the +X face, corner (-1, -1) is n - u - v = (1, -1, 1), then scaled by the half size.
        // Corners are not shared between faces, which makes 24 vertices.
        for (const auto& c : corners)
            m->vertices.push_back(
                {(n + u * c.x + v * c.y) * h, n, Vec2(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f)});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single step both rings would be poles and no triangle would be left.
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    auto profile = [&](float t) {
        float phi = pi * (t - 0.5f);
        return Vec2(std::cos(phi) * radius, std::sin(phi) * radius);
    };
    auto normal = [&](float t, float a) {
        float phi = pi * (t - 0.5f);
        return Vec3(std::sin(a) * std::cos(phi), std::sin(phi), std::cos(a) * std::cos(phi));
    };
    lathe(*m, segments, rings, profile, normal, 0.0f, 1.0f);
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    auto m = std::make_shared<Mesh>();
    // One continuous profile: bottom cap, straight side, top cap.
    const int steps = rings * 2 + 1;
    // Rings i = rings and i = rings + 1 both have phi = 0, one at -half and one at +half, so the
    // step between them is the straight side. With rings = 8 there are 17 steps, and the side runs
    // from ring 8 to ring 9.
    auto phiAt = [&](int i) {
        // i in 0..rings: bottom hemisphere -90..0; rings+1..2*rings+1: top 0..90
        if (i <= rings) return -pi * 0.5f + pi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        return pi * 0.5f * static_cast<float>(i - rings - 1) / static_cast<float>(rings);
    };
    auto profile = [&](float t) {
        // lathe passes i / steps as a float; rounding recovers the whole i, where truncating could
        // fall one short.
        int i = static_cast<int>(std::lround(t * static_cast<float>(steps)));
        float phi = phiAt(i);
        float y = std::sin(phi) * radius + (i <= rings ? -half : half);
        return Vec2(std::cos(phi) * radius, y);
    };
    auto normal = [&](float t, float a) {
        int i = static_cast<int>(std::lround(t * static_cast<float>(steps)));
        float phi = phiAt(i);
        return Vec3(std::sin(a) * std::cos(phi), std::sin(phi), std::cos(a) * std::cos(phi));
    };
    lathe(*m, segments, steps, profile, normal, 0.0f, 1.0f);
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    lathe(
        *m, segments, 1, [&](float t) { return Vec2(radius, -h + t * height); },
        [](float, float a) { return Vec3(std::sin(a), 0.0f, std::cos(a)); }, 0.0f, 1.0f);
    disc(*m, radius, h, 1.0f, segments);
    disc(*m, radius, -h, -1.0f, segments);
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    const float slant = std::sqrt(radius * radius + height * height);
    // The side's normal is at right angles to the slant: radius 3 and height 4 give a slant of 5,
    // so it goes 0.8 outwards and 0.6 up. With no slant it points straight out.
    const float ny = slant > 0.0f ? radius / slant : 0.0f, nr = slant > 0.0f ? height / slant : 1.0f;
    lathe(
        *m, segments, 1, [&](float t) { return Vec2(radius * (1.0f - t), t * height); },
        [&](float, float a) { return Vec3(std::sin(a) * nr, ny, std::cos(a) * nr); }, 0.0f, 1.0f);
    disc(*m, radius, 0.0f, -1.0f, segments);
    m->recalculateBounds();
    return m;
}

// Built as a flat height field, so heightAt works on planes as it does on terrain.
std::shared_ptr<Mesh> Mesh::plane(Vec2 size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    HeightField f;
    f.columns = f.rows = subdivisions + 1;
    f.size = size;
    f.heights.assign(static_cast<std::size_t>(f.columns * f.rows), 0.0f);
    auto m = gridMesh(f);
    // UVs span 0..1 on a plane.
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c)
            m->vertices[static_cast<std::size_t>(r * f.columns + c)].uv =
                Vec2(static_cast<float>(c) / static_cast<float>(subdivisions),
                     static_cast<float>(r) / static_cast<float>(subdivisions));
    return m;
}

std::shared_ptr<Mesh> Mesh::terrain(const std::function<float(float, float)>& height, Vec2 size,
                                    int resolution) {
    resolution = std::max(resolution, 1);
    HeightField f;
    f.columns = f.rows = resolution + 1;
    f.size = size;
    f.heights.resize(static_cast<std::size_t>(f.columns * f.rows));
    for (int r = 0; r < f.rows; ++r)
        for (int c = 0; c < f.columns; ++c) {
            float x = (static_cast<float>(c) / static_cast<float>(resolution) - 0.5f) * size.x;
            float z = (static_cast<float>(r) / static_cast<float>(resolution) - 0.5f) * size.y;
            float h = height ? height(x, z) : 0.0f;
            // An empty function and non-finite results both give height 0, which keeps NaN out of
            // the bounds and normals.
            f.heights[static_cast<std::size_t>(r * f.columns + c)] = std::isfinite(h) ? h : 0.0f;
        }
    return gridMesh(f);
}

std::vector<TerrainTile> Mesh::terrainTiles(const std::function<float(float, float)>& height, Vec2 size,
                                            int resolution, int tiles) {
    tiles = std::clamp(tiles, 1, 64);
    // Integer division, at least one quad: resolution 100 in 8 tiles gives 12 per tile, 96 across,
    // while resolution 3 in 8 tiles gives 8 across.
    const int perTile = std::max(1, resolution / tiles);
    const Vec2 tileSize = size / static_cast<float>(tiles);
    std::vector<TerrainTile> out;
    out.reserve(static_cast<std::size_t>(tiles * tiles));
    for (int tz = 0; tz < tiles; ++tz)
        for (int tx = 0; tx < tiles; ++tx) {
            // With size 100 and 4 tiles, the centres along x are -37.5, -12.5, 12.5 and 37.5.
            const Vec2 c =
                (Vec2(static_cast<float>(tx), static_cast<float>(tz)) + 0.5f) * tileSize - size * 0.5f;
            auto local = [&](float x, float z) { return height ? height(x + c.x, z + c.y) : 0.0f; };
            // Edge samples fall on the same world points in both neighbours, so the seams close;
            // normals come from the whole terrain, so the light does not show them either.
            auto mesh = terrain(local, tileSize, perTile);
            const float dx = tileSize.x / static_cast<float>(perTile),
                        dz = tileSize.y / static_cast<float>(perTile);
            // Replaces gridMesh's normals, which stop at the tile's own border. Sampling the
            // function past that border costs four more height calls per vertex.
            for (Vertex& v : mesh->vertices) {
                const float x = v.position.x, z = v.position.z;
                const float sx = (local(x + dx, z) - local(x - dx, z)) / (2.0f * dx);
                const float sz = (local(x, z + dz) - local(x, z - dz)) / (2.0f * dz);
                v.normal = glm::normalize(Vec3(-sx, 1.0f, -sz));
            }
            out.push_back({mesh, Vec3(c.x, 0.0f, c.y)});
        }
    return out;
}

// Samples beyond rows * columns are ignored, and non-finite ones become 0.
std::shared_ptr<Mesh> Mesh::terrain(const std::vector<float>& heights, int columns, int rows, Vec2 size) {
    if (columns < 2 || rows < 2 ||
        heights.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        log().warning("terrain: a height grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                      " needs that many samples (got " + std::to_string(heights.size()) +
                      "); using a flat plane");
        return plane(size, 1);
    }
    HeightField f;
    f.columns = columns;
    f.rows = rows;
    f.size = size;
    f.heights.assign(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(columns * rows));
    for (float& h : f.heights)
        if (!std::isfinite(h)) h = 0.0f;
    return gridMesh(f);
}

}  // namespace engine::render
