#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/height_field_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine::navigation {

namespace {

// Geometry for the build: triangles, and which runs of them are closed convex solids.
// Recast sees only surfaces, so the ground inside a building would be "walkable" under
// its roof; each solid is also filled voxel column by voxel column to close it.
struct Geometry {
    std::vector<float> verts;  // three vertices per triangle
    struct Solid {
        std::size_t first = 0, count = 0;  // in triangles
        Vec3 centre{0.0f};
        Vec3 lo{0.0f}, hi{0.0f};  // its bounding box
    };
    std::vector<Solid> solids;

    void triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        for (const Vec3& v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    std::size_t triangleCount() const { return verts.size() / 9; }
};

// A convex solid from its corners and faces (each face a convex polygon of corner
// indices), turned so that every triangle faces out.
void addSolid(Geometry& g, const std::vector<Vec3>& corners, const std::vector<std::vector<int>>& faces) {
    Vec3 centre(0.0f);
    Geometry::Solid s;
    s.lo = s.hi = corners.front();
    for (const Vec3& c : corners) {
        centre += c;
        s.lo = glm::min(s.lo, c);
        s.hi = glm::max(s.hi, c);
    }
    centre /= static_cast<float>(corners.size());
    s.first = g.triangleCount();
    s.centre = centre;
    for (const auto& f : faces)
        for (std::size_t i = 1; i + 1 < f.size(); ++i) {
            Vec3 a = corners[static_cast<std::size_t>(f[0])], b = corners[static_cast<std::size_t>(f[i])],
                 c = corners[static_cast<std::size_t>(f[i + 1])];
            Vec3 n = glm::cross(b - a, c - a);
            if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0.0f) std::swap(b, c);
            g.triangle(a, b, c);
        }
    s.count = g.triangleCount() - s.first;
    g.solids.push_back(s);
}

void addBox(Geometry& g, const Mat4& m, const Vec3& centre, const Vec3& half) {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        Vec3 local =
            centre + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        corners.push_back(Vec3(m * glm::vec4(local, 1.0f)));
    }
    addSolid(g, corners,
             {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}});
}

// A prism of `sides` around the local axis `axis` (0 x, 1 y, 2 z).
void addPrism(Geometry& g, const Mat4& m, const Vec3& centre, float radius, float length, int axis) {
    constexpr int sides = 8;
    std::vector<Vec3> corners;
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < sides; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / sides;
            float u = std::cos(a) * radius, v = std::sin(a) * radius, w = (end ? 0.5f : -0.5f) * length;
            Vec3 local = axis == 1 ? Vec3(u, w, v) : axis == 0 ? Vec3(w, u, v) : Vec3(u, v, w);
            corners.push_back(Vec3(m * glm::vec4(centre + local, 1.0f)));
        }
    std::vector<std::vector<int>> faces;
    std::vector<int> bottom, top;
    for (int i = 0; i < sides; ++i) {
        bottom.push_back(i);
        top.push_back(sides + i);
        int j = (i + 1) % sides;
        faces.push_back({i, j, sides + j, sides + i});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    addSolid(g, corners, faces);
}

void addHeightField(Geometry& g, const Mat4& m, const physics::HeightFieldCollider& h) {
    if (!h.valid()) return;
    auto at = [&](int c, int r) {
        float x = (static_cast<float>(c) / static_cast<float>(h.columns - 1) - 0.5f) * h.size.x;
        float z = (static_cast<float>(r) / static_cast<float>(h.rows - 1) - 0.5f) * h.size.y;
        float y = h.heights[static_cast<std::size_t>(r) * static_cast<std::size_t>(h.columns) +
                            static_cast<std::size_t>(c)];
        return Vec3(m * glm::vec4(h.center + Vec3(x, y, z), 1.0f));
    };
    auto upward = [&](Vec3 a, Vec3 b, Vec3 c) {
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        g.triangle(a, b, c);
    };
    for (int r = 0; r + 1 < h.rows; ++r)
        for (int c = 0; c + 1 < h.columns; ++c) {
            Vec3 a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
            upward(a, b, e);
            upward(a, e, d);
        }
}

Geometry collect(Scene& scene, physics::LayerMask layers) {
    Geometry g;
    for (physics::Collider* c : scene.findAll<physics::Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled() || c->attachedRigidBody()) continue;
        if ((physics::layerBit(c->object().layer()) & layers) == 0) continue;
        const Mat4 m = c->object().worldMatrix();
        if (auto* box = dynamic_cast<physics::BoxCollider*>(c)) {
            addBox(g, m, box->center, box->size * 0.5f);
        } else if (auto* sphere = dynamic_cast<physics::SphereCollider*>(c)) {
            addPrism(g, m, sphere->center, sphere->radius, sphere->radius * 2.0f, 1);
        } else if (auto* capsule = dynamic_cast<physics::CapsuleCollider*>(c)) {
            int axis = capsule->direction == physics::CapsuleCollider::Axis::X   ? 0
                       : capsule->direction == physics::CapsuleCollider::Axis::Z ? 2
                                                                                 : 1;
            addPrism(g, m, capsule->center, capsule->radius,
                     std::max(capsule->height, capsule->radius * 2.0f), axis);
        } else if (auto* field = dynamic_cast<physics::HeightFieldCollider*>(c)) {
            addHeightField(g, m, *field);
        }
    }
    return g;
}

// Where a vertical line through (x, z) enters and leaves a convex solid.
bool verticalSpan(const float* v, std::size_t first, std::size_t count, float x, float z, float& lo,
                  float& hi) {
    lo = std::numeric_limits<float>::max();
    hi = -lo;
    for (std::size_t t = first; t < first + count; ++t) {
        const float* p = v + t * 9;
        Vec3 a(p[0], p[1], p[2]), b(p[3], p[4], p[5]), c(p[6], p[7], p[8]);
        // Barycentric coordinates of (x, z) in the triangle's projection.
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-9f) continue;
        float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        float l3 = 1.0f - l1 - l2;
        if (l1 < -1e-5f || l2 < -1e-5f || l3 < -1e-5f) continue;
        float y = l1 * a.y + l2 * b.y + l3 * c.y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return hi > lo;
}

struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

constexpr unsigned short walkFlag = 1;
// One grid of the old single-tile size at most; Detour numbers at least 1,024 polygons a tile.
constexpr long long maxCellsPerTile = 4'000'000;
constexpr int minPolyBits = 10;
// Enough to build a large arena within a loading screen, without taking the whole phone.
constexpr int maxBuildThreads = 4;

// Roofs, crate tops and ground cut off by walls are islands nobody can walk to from the
// field; only the largest connected part stays walkable, so that a "nearest point" never
// lands a character on a roof. An island may span many tiles: links across tile borders
// join it like any other. Returns the polygons kept.
int keepLargestIsland(dtNavMesh& nav) {
    const dtNavMesh& cnav = nav;
    const int maxTiles = cnav.getMaxTiles();
    // Every polygon of every tile gets one index: its tile's offset plus its own.
    std::vector<int> offsets(static_cast<std::size_t>(maxTiles), -1);
    int total = 0;
    for (int t = 0; t < maxTiles; ++t) {
        const dtMeshTile* tile = cnav.getTile(t);
        if (!tile || !tile->header) continue;
        offsets[static_cast<std::size_t>(t)] = total;
        total += tile->header->polyCount;
    }
    std::vector<int> island(static_cast<std::size_t>(total), -1);
    std::vector<int> sizes;
    struct Poly {
        const dtMeshTile* tile = nullptr;
        int local = 0;   // in its tile
        int global = 0;  // in `island`
    };
    std::vector<Poly> stack;
    // Links come from Detour's own tiles, but a reference is only trusted once decoded
    // into a tile and polygon that exist.
    auto lookUp = [&](dtPolyRef ref, Poly& out) {
        unsigned int salt = 0, it = 0, ip = 0;
        nav.decodePolyId(ref, salt, it, ip);
        if (it >= static_cast<unsigned int>(maxTiles) || offsets[it] < 0) return false;
        const dtMeshTile* tile = cnav.getTile(static_cast<int>(it));
        if (ip >= static_cast<unsigned int>(tile->header->polyCount)) return false;
        out = {tile, static_cast<int>(ip), offsets[it] + static_cast<int>(ip)};
        return true;
    };
    for (int t = 0; t < maxTiles; ++t) {
        if (offsets[static_cast<std::size_t>(t)] < 0) continue;
        const dtMeshTile* seedTile = cnav.getTile(t);
        for (int p = 0; p < seedTile->header->polyCount; ++p) {
            const int seed = offsets[static_cast<std::size_t>(t)] + p;
            if (island[static_cast<std::size_t>(seed)] >= 0) continue;
            const int id = static_cast<int>(sizes.size());
            sizes.push_back(0);
            island[static_cast<std::size_t>(seed)] = id;
            stack.push_back({seedTile, p, seed});
            while (!stack.empty()) {
                const Poly at = stack.back();
                stack.pop_back();
                ++sizes.back();
                for (unsigned int k = at.tile->polys[at.local].firstLink; k != DT_NULL_LINK;
                     k = at.tile->links[k].next) {
                    Poly next;
                    if (!at.tile->links[k].ref || !lookUp(at.tile->links[k].ref, next) ||
                        island[static_cast<std::size_t>(next.global)] >= 0)
                        continue;
                    island[static_cast<std::size_t>(next.global)] = id;
                    stack.push_back(next);
                }
            }
        }
    }
    if (sizes.empty()) return 0;
    const int largest = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (int t = 0; t < maxTiles; ++t) {
        const dtMeshTile* tile = cnav.getTile(t);
        if (offsets[static_cast<std::size_t>(t)] < 0) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (island[static_cast<std::size_t>(offsets[static_cast<std::size_t>(t)] + p)] != largest)
                nav.setPolyFlags(base | static_cast<dtPolyRef>(p), 0);
    }
    return sizes[static_cast<std::size_t>(largest)];
}

// The voxel grid over the geometry (or over the settings' box of it), sized for the agent.
rcConfig configFor(const NavSettings& settings, const Geometry& g) {
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(g.verts.size() / 3);
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    if (settings.boundsMax.x > settings.boundsMin.x && settings.boundsMax.z > settings.boundsMin.z) {
        cfg.bmin[0] = std::max(cfg.bmin[0], settings.boundsMin.x);
        cfg.bmin[2] = std::max(cfg.bmin[2], settings.boundsMin.z);
        cfg.bmax[0] = std::min(cfg.bmax[0], settings.boundsMax.x);
        cfg.bmax[2] = std::min(cfg.bmax[2], settings.boundsMax.z);
    }
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Close every solid: a column of blocked voxels from its bottom to its top, merged with
// its top surface (so a roof stays a roof) and swallowing the ground inside it.
void closeSolids(rcContext& ctx, const rcConfig& cfg, const Geometry& g, const std::vector<int>& solids,
                 rcHeightfield& solid) {
    for (int index : solids) {
        const Geometry::Solid& s = g.solids[static_cast<std::size_t>(index)];
        const Vec3 lo = s.lo, hi = s.hi;
        int x0 = std::max(0, static_cast<int>(std::floor((lo.x - cfg.bmin[0]) / cfg.cs)));
        int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((hi.x - cfg.bmin[0]) / cfg.cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo.z - cfg.bmin[2]) / cfg.cs)));
        int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((hi.z - cfg.bmin[2]) / cfg.cs)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                float wx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
                float wz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
                float y0, y1;
                if (!verticalSpan(g.verts.data(), s.first, s.count, wx, wz, y0, y1)) continue;
                float b = std::max(0.0f, (y0 - cfg.bmin[1]) / cfg.ch);
                float t = std::max(0.0f, (y1 - cfg.bmin[1]) / cfg.ch);
                auto smin = static_cast<unsigned short>(std::min(b, 65000.0f));
                auto smax = static_cast<unsigned short>(std::min(std::ceil(t), 65000.0f));
                if (smax <= smin) smax = static_cast<unsigned short>(smin + 1);
                rcAddSpan(&ctx, solid, x, z, smin, smax, RC_NULL_AREA, cfg.walkableClimb);
            }
    }
}

// One tile's share of the geometry: the triangles and solids that reach into it (border
// included), as indices into the whole scene's.
struct TileInput {
    std::vector<int> indices;  // three vertex indices per triangle
    std::vector<unsigned char> areas;
    std::vector<int> solids;
};

// Drops what the agent cannot stand on: ledges, spans under low ceilings; lets it step over
// low obstacles.
void filterWalkables(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid) {
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
}

// A tile's border overlaps its neighbours so that erosion and regions near the seam see
// what lies beyond it; but outside the area to mesh there must be nothing at all, so the
// mesh keeps its radius from the edge of the area just as a single grid's edge does.
void clearOutside(const rcConfig& cfg, const float* areaMin, const float* areaMax, rcHeightfield& solid) {
    for (int z = 0; z < solid.height; ++z)
        for (int x = 0; x < solid.width; ++x) {
            const float wx = cfg.bmin[0] + (static_cast<float>(x) + 0.5f) * cfg.cs;
            const float wz = cfg.bmin[2] + (static_cast<float>(z) + 0.5f) * cfg.cs;
            if (wx < areaMin[0] || wx > areaMax[0] || wz < areaMin[2] || wz > areaMax[2])
                solid.spans[x + z * solid.width] = nullptr;  // the pool still owns them
        }
}

// The open space above the walkable spans, shrunk by the agent's radius and cut into regions.
bool buildRegions(rcContext& ctx, const rcConfig& cfg, RecastParts& r) {
    r.compact = rcAllocCompactHeightfield();
    if (!r.compact ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact))
        return false;
    // The voxels and their span pools are the largest part of a build and nothing after
    // this reads them: freed now, the stages below never sit on top of them.
    rcFreeHeightField(r.solid);
    r.solid = nullptr;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return false;
    if (!rcBuildDistanceField(&ctx, *r.compact)) return false;
    return rcBuildRegions(&ctx, *r.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
}

bool buildContours(rcContext& ctx, const rcConfig& cfg, RecastParts& r) {
    r.contours = rcAllocContourSet();
    return r.contours &&
           rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours);
}

// Convex polygons from the contours, and the detail mesh that gives them their heights.
bool buildPolygons(rcContext& ctx, const rcConfig& cfg, RecastParts& r) {
    r.mesh = rcAllocPolyMesh();
    if (!r.mesh || !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.mesh)) return false;
    rcFreeContourSet(r.contours);
    r.contours = nullptr;
    r.detail = rcAllocPolyMeshDetail();
    if (!r.detail || !rcBuildPolyMeshDetail(&ctx, *r.mesh, *r.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *r.detail))
        return false;
    rcFreeCompactHeightfield(r.compact);
    r.compact = nullptr;
    return true;
}

// What one tile's build leaves: Detour's tile data (owned by us until the mesh takes it),
// or why there is none.
struct TileOutput {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    bool failed = false;  // an error, not merely nothing walkable
    const char* error = "";
    TileOutput() = default;
    TileOutput(const TileOutput&) = delete;
    TileOutput& operator=(const TileOutput&) = delete;
    ~TileOutput() { dtFree(data); }
};

// The layout of the tiles over the area to mesh (a single tile covers it all when the
// settings ask for no tiling).
struct TileGrid {
    rcConfig area{};             // the whole area's grid
    int cellsX = 0, cellsZ = 0;  // per tile, border excluded
    int border = 0;
    int columns = 0, rows = 0;

    // The tile's grid: its own cells plus the border on every side.
    rcConfig tile(int tx, int tz) const {
        if (count() == 1 && border == 0) return area;
        rcConfig cfg = area;
        cfg.tileSize = std::max(cellsX, cellsZ);
        cfg.borderSize = border;
        cfg.width = cellsX + 2 * border;
        cfg.height = cellsZ + 2 * border;
        cfg.bmin[0] = area.bmin[0] + static_cast<float>(tx * cellsX - border) * area.cs;
        cfg.bmin[2] = area.bmin[2] + static_cast<float>(tz * cellsZ - border) * area.cs;
        cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * area.cs;
        cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * area.cs;
        return cfg;
    }
    int count() const { return columns * rows; }
};

// Each triangle and solid goes to every tile whose grid (border included) it overlaps.
std::vector<TileInput> shareOut(const TileGrid& grid, const Geometry& g,
                                const std::vector<unsigned char>& areas) {
    std::vector<TileInput> tiles(static_cast<std::size_t>(grid.count()));
    const float cs = grid.area.cs;
    const float tileW = static_cast<float>(grid.cellsX) * cs, tileD = static_cast<float>(grid.cellsZ) * cs;
    const float pad = static_cast<float>(grid.border) * cs;
    auto forTiles = [&](float x0, float x1, float z0, float z1, auto&& visit) {
        const int tx0 = std::max(0, static_cast<int>(std::floor((x0 - pad - grid.area.bmin[0]) / tileW)));
        const int tx1 =
            std::min(grid.columns - 1, static_cast<int>(std::floor((x1 + pad - grid.area.bmin[0]) / tileW)));
        const int tz0 = std::max(0, static_cast<int>(std::floor((z0 - pad - grid.area.bmin[2]) / tileD)));
        const int tz1 =
            std::min(grid.rows - 1, static_cast<int>(std::floor((z1 + pad - grid.area.bmin[2]) / tileD)));
        for (int tz = tz0; tz <= tz1; ++tz)
            for (int tx = tx0; tx <= tx1; ++tx)
                visit(tiles[static_cast<std::size_t>(tx + tz * grid.columns)]);
    };
    const int ntris = static_cast<int>(g.triangleCount());
    for (int t = 0; t < ntris; ++t) {
        const float* p = g.verts.data() + static_cast<std::size_t>(t) * 9;
        const float x0 = std::min({p[0], p[3], p[6]}), x1 = std::max({p[0], p[3], p[6]});
        const float z0 = std::min({p[2], p[5], p[8]}), z1 = std::max({p[2], p[5], p[8]});
        forTiles(x0, x1, z0, z1, [&](TileInput& tile) {
            tile.indices.insert(tile.indices.end(), {t * 3, t * 3 + 1, t * 3 + 2});
            tile.areas.push_back(areas[static_cast<std::size_t>(t)]);
        });
    }
    for (std::size_t i = 0; i < g.solids.size(); ++i) {
        const Geometry::Solid& s = g.solids[i];
        forTiles(s.lo.x, s.hi.x, s.lo.z, s.hi.z,
                 [&](TileInput& tile) { tile.solids.push_back(static_cast<int>(i)); });
    }
    return tiles;
}

// Recast's whole pipeline over one tile, ending in the data Detour takes. Runs on a
// worker thread: it touches nothing but its own tile and the shared, read-only geometry.
// Once the tile is voxelised its input is freed and `voxelised` is told (a lone tile's
// caller frees the geometry then), so the later stages never sit on top of them.
void buildTile(const TileGrid& grid, int tx, int tz, const Geometry& g, TileInput& in,
               const NavSettings& settings, const std::function<void()>& voxelised, TileOutput& out) {
    if (in.areas.empty()) return;
    const rcConfig cfg = grid.tile(tx, tz);
    rcContext ctx(false);
    RecastParts r;
    r.solid = rcAllocHeightfield();
    if (!r.solid ||
        !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.failed = true;
        out.error = "NavMesh: out of memory for a tile's voxels";
        return;
    }
    const int nverts = static_cast<int>(g.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, in.indices.data(), in.areas.data(),
                              static_cast<int>(in.areas.size()), *r.solid, cfg.walkableClimb)) {
        out.failed = true;
        out.error = "NavMesh: Recast could not voxelise the geometry";
        return;
    }
    closeSolids(ctx, cfg, g, in.solids, *r.solid);
    in = TileInput{};
    if (voxelised) voxelised();
    if (grid.border > 0) clearOutside(cfg, grid.area.bmin, grid.area.bmax, *r.solid);
    filterWalkables(ctx, cfg, *r.solid);
    if (!buildRegions(ctx, cfg, r) || !buildContours(ctx, cfg, r) || !buildPolygons(ctx, cfg, r)) {
        out.failed = true;
        out.error = "NavMesh: Recast could not build a tile's polygons";
        return;
    }
    if (r.mesh->npolys == 0) return;
    for (int i = 0; i < r.mesh->npolys; ++i)
        r.mesh->flags[i] = r.mesh->areas[i] == RC_WALKABLE_AREA ? walkFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = r.mesh->verts;
    params.vertCount = r.mesh->nverts;
    params.polys = r.mesh->polys;
    params.polyAreas = r.mesh->areas;
    params.polyFlags = r.mesh->flags;
    params.polyCount = r.mesh->npolys;
    params.nvp = r.mesh->nvp;
    params.detailMeshes = r.detail->meshes;
    params.detailVerts = r.detail->verts;
    params.detailVertsCount = r.detail->nverts;
    params.detailTris = r.detail->tris;
    params.detailTriCount = r.detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, r.mesh->bmin);
    rcVcopy(params.bmax, r.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.failed = true;
        out.error = "NavMesh: Detour could not take the mesh (too many vertices?)";
        return;
    }
    out.polygons = r.mesh->npolys;
}

// Builds every tile, on worker threads when there are several. Each tile's result lands in
// its own slot, so the mesh is the same whichever thread built what.
std::vector<TileOutput> buildTiles(const TileGrid& grid, const Geometry& g, std::vector<TileInput>& inputs,
                                   const NavSettings& settings, const std::function<void()>& voxelised) {
    std::vector<TileOutput> outputs(static_cast<std::size_t>(grid.count()));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < grid.count(); i = next++) {
            TileOutput& out = outputs[static_cast<std::size_t>(i)];
            try {
                buildTile(grid, i % grid.columns, i / grid.columns, g, inputs[static_cast<std::size_t>(i)],
                          settings, voxelised, out);
            } catch (const std::bad_alloc&) {
                out.failed = true;
                out.error = "NavMesh: out of memory building a tile";
            }
        }
    };
    const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = std::min({hardware, maxBuildThreads, grid.count()}) - 1;
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < workers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one share the tiles.
    }
    work();
    for (std::thread& t : threads) t.join();
    return outputs;
}

}  // namespace

struct NavMesh::Detail {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    ~Detail() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Hands the tiles to Detour (in tile order: the links between them come out the same
    // every build) and opens a query on them.
    bool create(const TileGrid& grid, std::vector<TileOutput>& tiles, int polyBits) {
        dtNavMeshParams params{};
        rcVcopy(params.orig, grid.area.bmin);
        params.tileWidth = static_cast<float>(grid.cellsX) * grid.area.cs;
        params.tileHeight = static_cast<float>(grid.cellsZ) * grid.area.cs;
        params.maxTiles = grid.count();
        params.maxPolys = 1 << polyBits;
        mesh = dtAllocNavMesh();
        if (!mesh || dtStatusFailed(mesh->init(&params))) return false;
        for (TileOutput& tile : tiles) {
            if (!tile.data) continue;
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
                return false;
            tile.data = nullptr;  // the mesh owns it now
        }
        query = dtAllocNavMeshQuery();
        if (!query || dtStatusFailed(query->init(mesh, 4096))) return false;
        filter.setIncludeFlags(walkFlag);
        return true;
    }

    dtPolyRef nearest(const Vec3& p, float reach, Vec3* on = nullptr) const {
        const float extents[3] = {reach, reach * 2.0f, reach};
        dtPolyRef ref = 0;
        float at[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, extents, &filter, &ref, at))) return 0;
        if (ref && on) *on = Vec3(at[0], at[1], at[2]);
        return ref;
    }
};

NavMesh::NavMesh(Scene& scene) : scene_(scene) {}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const {
    return detail_ && detail_->query;
}

std::vector<float> collectColliderTriangles(Scene& scene, physics::LayerMask layers) {
    return collect(scene, layers).verts;
}

NavBuildReport NavMesh::build(const NavSettings& settings) {
    physics::PhysicsWorld::of(scene_).syncTransforms();
    Geometry g = collect(scene_, settings.layers);
    settings_ = settings;
    auto t0 = std::chrono::steady_clock::now();
    detail_.reset();
    report_ = NavBuildReport{};
    report_.triangles = static_cast<int>(g.triangleCount());
    if (g.verts.empty()) {
        log().warning("NavMesh: the scene has no colliders to walk on");
        return report_;
    }
    TileGrid grid;
    grid.area = configFor(settings, g);
    const rcConfig& cfg = grid.area;
    if (cfg.width <= 0 || cfg.height <= 0) {
        log().error("NavMesh: the area to mesh is empty or too large");
        return report_;
    }
    const int tileCells =
        settings.tileSize > 0.0f ? static_cast<int>(std::ceil(settings.tileSize / cfg.cs)) : 0;
    if (tileCells > 0 && (tileCells < cfg.width || tileCells < cfg.height)) {
        // Enough border for the erosion and for the regions to agree at the seams.
        grid.cellsX = grid.cellsZ = std::max(tileCells, 16);
        grid.border = cfg.walkableRadius + 3;
    } else {
        grid.cellsX = cfg.width;
        grid.cellsZ = cfg.height;
    }
    grid.columns = (cfg.width + grid.cellsX - 1) / grid.cellsX;
    grid.rows = (cfg.height + grid.cellsZ - 1) / grid.cellsZ;
    // Detour's 32-bit polygon references share 22 bits between the tile and the polygon.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(grid.count()))));
    const int polyBits = 22 - tileBits;
    const long long cellsPerTile = static_cast<long long>(grid.cellsX) * grid.cellsZ;
    if (cellsPerTile > maxCellsPerTile || polyBits < minPolyBits) {
        log().error("NavMesh: the area to mesh is empty or too large");
        return report_;
    }

    std::vector<unsigned char> areas(g.triangleCount(), 0);
    {
        const int nverts = static_cast<int>(g.verts.size() / 3);
        const int ntris = static_cast<int>(g.triangleCount());
        std::vector<int> indices(static_cast<std::size_t>(nverts));
        for (int i = 0; i < nverts; ++i) indices[static_cast<std::size_t>(i)] = i;
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, indices.data(), ntris,
                                areas.data());
    }
    std::vector<TileInput> inputs = shareOut(grid, g, areas);
    std::vector<unsigned char>().swap(areas);  // each tile has its own copy
    // A lone tile is built on this thread and is the geometry's only reader: it may free it
    // as soon as it is voxelised. Shared by several, it lives until they are all built.
    std::function<void()> voxelised;
    if (grid.count() == 1) voxelised = [&g] { g = Geometry{}; };
    std::vector<TileOutput> tiles = buildTiles(grid, g, inputs, settings, voxelised);
    int polygons = 0;
    for (const TileOutput& tile : tiles) {
        if (tile.failed) {
            log().error(tile.error);
            return report_;
        }
        if (tile.polygons > (1 << polyBits)) {
            log().error("NavMesh: a tile has more polygons than its references can number");
            return report_;
        }
        polygons += tile.polygons;
    }
    if (polygons == 0) {
        log().warning("NavMesh: nothing in the scene is walkable");
        return report_;
    }
    auto d = std::make_unique<Detail>();
    if (!d->create(grid, tiles, polyBits)) {
        log().error("NavMesh: Detour could not take the tiles");
        return report_;
    }
    report_.polygons = keepLargestIsland(*d->mesh);
    report_.tiles = grid.count();
    detail_ = std::move(d);
    report_.ok = true;
    report_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return report_;
}

bool NavMesh::nearestPoint(const Vec3& point, Vec3& out, float reach) const {
    if (!ready()) return false;
    return detail_->nearest(point, reach, &out) != 0;
}

bool NavMesh::findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!ready()) return false;
    Vec3 start, end;
    dtPolyRef startRef = detail_->nearest(from, 2.0f, &start);
    dtPolyRef endRef = detail_->nearest(to, 4.0f, &end);
    if (!startRef || !endRef) return false;
    constexpr int maxPolys = 512;
    std::array<dtPolyRef, maxPolys> polys{};
    int count = 0;
    if (dtStatusFailed(detail_->query->findPath(startRef, endRef, &start.x, &end.x, &detail_->filter,
                                                polys.data(), &count, maxPolys)) ||
        count == 0)
        return false;
    // A partial path (the goal is on another island): end as close to it as we can get.
    if (polys[static_cast<std::size_t>(count - 1)] != endRef)
        detail_->query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &end.x, &end.x,
                                           nullptr);
    constexpr int maxCorners = 256;
    std::array<float, maxCorners * 3> points{};
    int n = 0;
    if (dtStatusFailed(detail_->query->findStraightPath(&start.x, &end.x, polys.data(), count, points.data(),
                                                        nullptr, nullptr, &n, maxCorners)))
        return false;
    for (int i = 0; i < n; ++i)
        corners.emplace_back(points[static_cast<std::size_t>(i) * 3],
                             points[static_cast<std::size_t>(i) * 3 + 1],
                             points[static_cast<std::size_t>(i) * 3 + 2]);
    return !corners.empty();
}

bool NavMesh::reachable(const Vec3& from, const Vec3& to, float tolerance) const {
    std::vector<Vec3> corners;
    if (!findPath(from, to, corners)) return false;
    Vec3 end = corners.back();
    return glm::length(Vec2(end.x - to.x, end.z - to.z)) <= tolerance && std::fabs(end.y - to.y) < 2.5f;
}

Vec3 NavMesh::moveAlongSurface(const Vec3& from, const Vec3& to) const {
    if (!ready()) return from;
    Vec3 start;
    dtPolyRef ref = detail_->nearest(from, 1.0f, &start);
    if (!ref) return from;
    std::array<dtPolyRef, 16> visited{};
    int count = 0;
    Vec3 result = start;
    if (dtStatusFailed(detail_->query->moveAlongSurface(ref, &start.x, &to.x, &detail_->filter, &result.x,
                                                        visited.data(), &count, 16)) ||
        count == 0)
        return start;
    float h = result.y;
    if (dtStatusSucceed(
            detail_->query->getPolyHeight(visited[static_cast<std::size_t>(count - 1)], &result.x, &h)))
        result.y = h;
    return result;
}

bool NavMesh::straightWalk(const Vec3& from, const Vec3& to) const {
    if (!ready()) return false;
    Vec3 start;
    dtPolyRef ref = detail_->nearest(from, 1.0f, &start);
    if (!ref) return false;
    float t = 0.0f;
    float normal[3];
    std::array<dtPolyRef, 64> path{};
    int count = 0;
    if (dtStatusFailed(detail_->query->raycast(ref, &start.x, &to.x, &detail_->filter, &t, normal,
                                               path.data(), &count, 64)))
        return false;
    return t == std::numeric_limits<float>::max();
}

}  // namespace engine::navigation
