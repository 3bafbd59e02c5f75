#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

// A scene that shows what the renderer draws: terrain, sky, boxes and other generated
// meshes, soldier-like figures, a particle effect, a dissolving crate and one of each UI
// widget. Used for manual looks, screenshot tests and the render benchmark.
void buildShowcaseScene(engine::Scene& scene);

// The same scene with `extraMeshes` more boxes and barrels spread over the terrain and
// `extraUi` more small UI widgets along the bottom edge (for the render benchmark).
void buildShowcaseScene(engine::Scene& scene, int extraMeshes, int extraUi);

// Height of the showcase terrain at a world (x, z).
float showcaseTerrainHeight(float x, float z);

}  // namespace ridgeline
