#pragma once
// The walkable surface of one scene, for characters that are not the player: a Recast
// navigation mesh built from the scene's static solid colliders, searched with Detour.
// Large areas are built in tiles; an island that crosses tile borders is still one island.
// Get it with NavMesh::of(scene); build it once the level geometry is in place (a scene
// builder's last step, or the first frame) and query it from the components' hooks.
//
// The mesh keeps `agentRadius` away from every wall, so a character that walks along its
// paths never brushes a building. It does not follow colliders that move or appear after
// the build: call build() again after changing the level.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine::navigation {

struct NavSettings {
    physics::LayerMask layers = physics::allLayers;  // colliders on these layers shape the mesh
    float cellSize = 0.3f;                           // horizontal voxel size, metres
    float cellHeight = 0.2f;
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;
    float agentClimb = 0.45f;  // the highest step a character walks up
    float agentSlope = 45.0f;  // degrees
    // Only this box of the world is meshed (x, z); an empty box takes the colliders' bounds.
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
    // The mesh is built in square tiles of this side, metres, each on its own (several at
    // once), so that a large arena builds in a loading screen; 0 builds one tile over all.
    float tileSize = 38.4f;
};

struct NavBuildReport {
    bool ok = false;
    int triangles = 0;  // of the input geometry
    int polygons = 0;   // of the finished mesh
    int tiles = 0;
    double milliseconds = 0.0;
};

class NavMesh : public SceneSystem {
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh& of(Scene& scene) { return scene.system<NavMesh>(); }

    // Rebuilds the mesh from the colliders that are in the scene now.
    NavBuildReport build(const NavSettings& settings = {});
    bool ready() const;
    const NavBuildReport& lastBuild() const { return report_; }
    const NavSettings& settings() const { return settings_; }

    // The point of the mesh nearest to `point`, looking `reach` metres around it
    // (and twice as far up and down); false when there is none.
    bool nearestPoint(const Vec3& point, Vec3& out, float reach = 2.0f) const;
    // The corners of the shortest walk from `from` to `to` (both first moved onto the
    // mesh), starting with the start point and ending at the reachable point nearest
    // `to`. False when either end is off the mesh.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    // Whether the mesh reaches `to` from `from`: the path ends within `tolerance` of it.
    bool reachable(const Vec3& from, const Vec3& to, float tolerance = 1.0f) const;
    // Slides from `from` towards `to` over the mesh, stopping at its edges; returns where
    // the walk ends (on the mesh; `from` itself when it is off the mesh).
    Vec3 moveAlongSurface(const Vec3& from, const Vec3& to) const;
    // Whether a straight walk over the mesh from `from` reaches `to` without leaving it.
    bool straightWalk(const Vec3& from, const Vec3& to) const;

private:
    struct Detail;
    Scene& scene_;
    NavSettings settings_;
    NavBuildReport report_;
    std::unique_ptr<Detail> detail_;
};

// The triangles of the scene's static solid colliders on `layers`, in world space
// (boxes, spheres and capsules as closed solids, height fields as their grid).
std::vector<float> collectColliderTriangles(Scene& scene, physics::LayerMask layers);

}  // namespace engine::navigation
