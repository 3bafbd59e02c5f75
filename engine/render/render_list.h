#pragma once
// What each camera draws this frame, worked out without any graphics API: cameras in depth
// order, visible renderers grouped into batches of one mesh and one material, transparent
// items back to front, blob shadows and particles, the last two packed as the GPU reads them.
// The OpenGL backend draws this;
// tests inspect it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {
class Scene;
}

namespace engine::render {

struct DrawItem {
    const Mesh* mesh = nullptr;
    Material* material = nullptr;
    Mat4 model{1.0f};
    float distance = 0.0f;  // from the camera, for transparent ordering
    bool pointLit = false;  // within reach of one of the frame's point lights
};

// A run of items sharing mesh and material: one instanced draw.
struct Batch {
    const Mesh* mesh = nullptr;
    Material* material = nullptr;
    std::uint32_t first = 0;  // into CameraFrame::instances
    std::uint32_t count = 0;
    // Many copies of a small mesh: worth drawing as one pre-transformed mesh. Its
    // instances then keep scene order, so an unchanged batch is recognised frame to frame.
    bool merge = false;
    // Some instance lies within reach of one of the frame's point lights: the rest need no
    // shading for lamps, which adds nothing past a lamp's range.
    bool pointLit = false;
    // The shortest distance from the camera to any instance's bounds: how near the batch
    // comes, for detail that only shows close up.
    float nearest = 0.0f;
};

// A height-field mesh of at least this many triangles is drawn in square pieces of about
// terrainPieceTriangles each (see RenderList::terrainPieces).
inline constexpr std::size_t terrainSplitTriangles = 2048;
inline constexpr std::size_t terrainPieceTriangles = 1024;

// Batches of at least this many instances of a mesh of at most mergeMaxVertices vertices merge.
inline constexpr std::uint32_t mergeMinInstances = 12;
inline constexpr std::size_t mergeMaxVertices = 300;

struct BlobShadow {
    Mat4 model{1.0f};  // a unit quad in XZ placed on the ground
    float alpha = 0.5f;
};

// Per-instance data packed as the GPU reads it, so a backend uploads it as it stands.
inline constexpr std::size_t shadowFloats = 17;   // model matrix (column major), alpha
inline constexpr std::size_t particleFloats = 8;  // world centre, size, colour

// One particle system's run within CameraFrame::particleData.
struct ParticleBatch {
    ParticleSystem* system = nullptr;
    std::uint32_t first = 0;  // in particles, not floats
    std::uint32_t count = 0;
};

struct CameraFrame {
    Camera* camera = nullptr;
    ViewSetup view;
    Mat4 viewProjection{1.0f};
    std::vector<Mat4> instances;        // model matrices of the opaque batches
    std::vector<Batch> batches;         // opaque, sorted by shader then material then mesh
    std::vector<DrawItem> transparent;  // back to front
    std::vector<BlobShadow> shadows;
    std::vector<float> shadowData;  // the shadows, shadowFloats each
    std::vector<ParticleBatch> particles;
    std::vector<float> particleData;  // every drawn particle, particleFloats each
    int culled = 0;
};

struct RenderStats {
    int cameras = 0;
    int renderers = 0;
    int drawn = 0;
    int batches = 0;
    int shadows = 0;
};

class RenderList {
public:
    // Rebuilds the lists for a screen (render target) of the given size. Storage is kept
    // between frames, so a steady scene allocates nothing.
    void build(Scene& scene, Vec2 screenSize);

    const std::vector<CameraFrame>& cameras() const { return frames_; }
    int cameraCount() const { return cameraCount_; }
    const Light* light() const { return light_; }
    // The active point lights, nearest the first camera first, at most PointLight::maxPerFrame.
    const std::vector<const PointLight*>& pointLights() const { return pointLights_; }
    const RenderStats& stats() const { return stats_; }

    // The pieces a terrain is drawn in, cut once per mesh version and kept while it is drawn:
    // its triangles by where they lie on the ground, each piece with its own bounds. A
    // terrain drawn whole is vertex-shaded, clipped and depth-tested whole every frame, half
    // of it behind the camera; pieces are culled, and drawn near to far, so the near ground
    // and hills hide what lies beyond them before it is shaded. Empty for a mesh too small
    // to be worth cutting (or not a height field).
    const std::vector<std::shared_ptr<Mesh>>& terrainPieces(const Mesh& mesh);

private:
    struct Entry {
        MeshRenderer* renderer;
        Mat4 model;
        Aabb bounds;
        int layer;
    };
    struct Receiver {
        const HeightField* field;
        Mat4 model;
        Mat4 inverse;
        Aabb bounds;
    };
    struct Caster {
        std::size_t entry;
        BlobShadow shadow;
        bool valid;
    };
    struct SortKey {
        std::uint64_t key;
        float distance;
        float nearest;  // to the bounds, 0 inside them
        std::uint32_t entry;
        const Mesh* mesh;
    };
    void gather(Scene& scene);
    bool reachedByLamp(const Aabb& box) const;
    void computeShadows();
    static void packShadows(CameraFrame& frame);
    static void addParticles(CameraFrame& frame, ParticleSystem& system);

    std::vector<CameraFrame> frames_;
    int cameraCount_ = 0;
    std::vector<Camera*> cameraList_;
    std::vector<Entry> entries_;
    std::vector<Receiver> receivers_;
    std::vector<Caster> casters_;
    std::vector<ParticleSystem*> systems_;
    std::vector<SortKey> keys_;
    struct TerrainPieces {
        std::uint64_t version = 0;
        std::uint64_t lastBuild = 0;
        std::vector<std::shared_ptr<Mesh>> pieces;
    };
    std::unordered_map<std::uint64_t, TerrainPieces> terrains_;  // by the whole mesh's id
    std::uint64_t builds_ = 0;
    const Light* light_ = nullptr;
    std::vector<const PointLight*> pointLights_;
    RenderStats stats_;
};

}  // namespace engine::render
