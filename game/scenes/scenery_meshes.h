#pragma once
// The battle's scenery as generated meshes, in metres: houses with framed openings, cover,
// trees, rocks and the cards grass and bushes are drawn with. Texture coordinates are in
// tiles of each surface's own size (SurfaceTexture::metresPerTile), so a material needs
// no texture scale and a brick is the same size on every wall.
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/mesh.h"

namespace ridgeline::scenes {

// Collects triangles from boxes, quads and other meshes, each under its own transform.
class MeshBuilder {
public:
    // `metresPerTile`: the texture's repeat; u runs along walls, v up them.
    explicit MeshBuilder(float metresPerTile = 1.0f) : tile_(metresPerTile) {}
    // A quad a, b, c, d, counter-clockwise seen from its front.
    void quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
    void triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    // A box of `size` about `center`, turned by `rotation` (about its centre).
    void box(engine::Vec3 center, engine::Vec3 size, engine::Quat rotation = engine::Quat(1, 0, 0, 0),
             bool bottom = true, bool back = true);
    // Another mesh's triangles after `transform`, with its own texture coordinates scaled.
    void add(const engine::render::Mesh& mesh, const engine::Mat4& transform, float uvScale = 1.0f);
    bool empty() const { return mesh_.indices.empty(); }
    std::shared_ptr<engine::render::Mesh> build() const;

private:
    engine::Vec2 uvOf(engine::Vec3 p, engine::Vec3 n) const;
    float tile_;
    engine::render::Mesh mesh_;
};

// The parts of one house, each drawn with its own material. The trim's middle level (its
// near mesh's stand-in) is there to be handed to the quality levels with the others.
struct HouseMeshes {
    std::shared_ptr<engine::render::Mesh> walls, trim, roof, glass, litGlass, trimMid;
};

// Beyond this the trim leaves out its finest boxes (glazing bars, boards on a door).
inline constexpr float houseTrimMidDistance = 20.0f;

struct HouseStyle {
    bool gabled = true;     // a pitched roof with eaves; else a flat roof behind a parapet
    bool porch = true;      // a roofed porch before the door
    float wallTile = 2.0f;  // metres per tile of the wall surface
    float trimTile = 2.0f;
    float roofTile = 2.0f;
    bool litWindows = false;  // the back windows glow (at night)
};

// A house of `size` (width along x, wall height, depth along z) standing on y = 0 with its
// walls sunk to y = -0.6 for slopes, its door on +z. Every part has a coarser stand-in
// (Mesh::lod) beyond `lodDistance` that keeps its outline, the trim one more from
// houseTrimMidDistance.
HouseMeshes houseMeshes(engine::Vec3 size, const HouseStyle& style, float lodDistance);

// Cover, sized as the pieces the soldiers take cover behind: a crate 1.2 m a side on the
// ground (origin at its centre), a row of sandbags 3.2 x 0.9 x 0.9, a low wall 4 x 1.6 x 0.45,
// a log 3.2 long and 0.8 thick lying along x (origin at the centre of each).
std::shared_ptr<engine::render::Mesh> crateMesh();
std::shared_ptr<engine::render::Mesh> crateBattensMesh();
// The sandbags have two coarser stand-ins, from `lodDistance` and from 3.5 times it.
std::shared_ptr<engine::render::Mesh> sandbagsMesh(float tile, float lodDistance);
std::shared_ptr<engine::render::Mesh> lowWallMesh(float tile);
std::shared_ptr<engine::render::Mesh> lowWallCapMesh(float tile);
std::shared_ptr<engine::render::Mesh> logMesh(float tile);

// A lumpy boulder about 1 across (radius 0.5, flattened underneath), one of a few shapes,
// coarser beyond `lodDistance` (drawn small, as a stone in the grass, it wants a nearer one).
std::shared_ptr<engine::render::Mesh> rockMesh(int variant, float tile, float lodDistance);

// Trees about 6 m tall standing on y = 0: a conifer's tiers of drooping branches, or a
// broadleaf's crown of clustered lobes on a forked trunk. Each has a coarser stand-in.
struct TreeMeshes {
    std::shared_ptr<engine::render::Mesh> trunk, crown;
};
TreeMeshes conifer(int variant, float lodDistance);
TreeMeshes broadleaf(int variant, float lodDistance);

// Crossed upright cards standing on y = 0, v = 0 at the root and 1 at the tip (the shader's
// sway weights by height): a grass tuft `width` across and `height` tall, or a bush.
std::shared_ptr<engine::render::Mesh> cardClump(float width, float height, int cards);

}  // namespace ridgeline::scenes
