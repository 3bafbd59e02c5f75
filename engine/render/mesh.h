#pragma once
// Generated meshes. Every generator makes counter-clockwise front faces with outward
// normals and one UV set, centred on the local origin unless said otherwise.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"

namespace engine::render {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // The box that holds this one after the transform.
    Aabb transformed(const Mat4& m) const;
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

// A regular grid of heights over the local XZ plane, kept with terrain meshes so that
// shadows and gameplay can ask for the ground height without a physics query.
struct HeightField {
    int columns = 0;             // samples along x
    int rows = 0;                // samples along z
    Vec2 size{0.0f};             // extent in local units; the grid is centred on the origin
    std::vector<float> heights;  // rows * columns, row-major (z outer)

    // Bilinear height at a local (x, z); nullopt outside the grid.
    std::optional<float> heightAt(float x, float z) const;
    Vec3 normalAt(float x, float z) const;
};

class Mesh;

// One piece of a tiled terrain: its mesh is centred on its own origin; place it at `center`.
struct TerrainTile {
    std::shared_ptr<Mesh> mesh;
    Vec3 center{0.0f};
};

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    std::optional<HeightField> heightField;
    // A coarser stand-in drawn when the object is farther than lodDistance from the camera
    // (and it may have its own). Set it up before the mesh is shared.
    std::shared_ptr<const Mesh> lod;
    float lodDistance = 0.0f;
    // The mesh to draw at a distance.
    const Mesh* forDistance(float distance) const;

    Mesh();
    Mesh(const Mesh& other);  // a copy is a new mesh with its own id
    Mesh& operator=(const Mesh& other);
    // Identity for GPU caches. Call markChanged() after editing a mesh that was drawn.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    void markChanged();
    const Aabb& bounds() const { return bounds_; }
    void recalculateBounds();
    void recalculateNormals();
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Generators. Sizes are full extents (a box of size 1 spans -0.5..0.5).
    static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1.0f));
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along local Y; `height` includes the two caps (so height >= 2 * radius).
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int rings = 8);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Base at y = 0, apex at y = height.
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // In the XZ plane facing +Y, `subdivisions` quads per side.
    static std::shared_ptr<Mesh> plane(Vec2 size = Vec2(10.0f), int subdivisions = 1);
    // Height-field terrain centred on the origin, `resolution` quads per side.
    static std::shared_ptr<Mesh> terrain(const std::function<float(float x, float z)>& height, Vec2 size,
                                         int resolution);
    // The same terrain cut into tiles x tiles pieces, so that cameras skip the pieces they
    // cannot see. `height` takes world (x, z) with the whole terrain centred on the origin.
    static std::vector<TerrainTile> terrainTiles(const std::function<float(float x, float z)>& height,
                                                 Vec2 size, int resolution, int tiles);
    // From a grid of heights (rows * columns samples, row-major, z outer). A grid smaller
    // than 2 x 2 or with too few samples gives a flat plane and a log line.
    static std::shared_ptr<Mesh> terrain(const std::vector<float>& heights, int columns, int rows, Vec2 size);

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    Aabb bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine::render
