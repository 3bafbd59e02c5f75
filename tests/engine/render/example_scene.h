#pragma once
// A small scene made only of engine parts, with one of each thing the renderer draws in a
// known place: sky and fog, flat ground with blob shadows, an opaque row that merges into
// one draw, a post, a see-through pane, two particle systems (world and local space) and a
// UI layer of panel, title and buttons.
#include "engine/base/math.h"

namespace engine {
class Scene;
}

namespace example_scene {

// Where the camera stands and what it looks along; tests project these world points.
inline const engine::Vec3 cameraPosition{0.0f, 3.0f, 10.0f};
inline constexpr float cameraPitch = -15.0f;  // degrees, looking down

inline const engine::Vec3 embers{-4.0f, 1.0f, 0.0f};       // world-space orange particles
inline const engine::Vec3 sparks{4.0f, 1.0f, 0.0f};        // local-space blue particles
inline const engine::Vec3 postPosition{0.0f, 1.0f, 2.0f};  // a thin post casting a wide blob shadow
inline constexpr float postShadow = 3.0f;                  // the blob's diameter
inline const engine::Vec3 panePosition{0.0f, 2.6f, 6.0f};  // red glass, half see-through
inline constexpr int crates = 14;                          // enough to merge into one draw
inline constexpr float crateRowZ = -14.0f;
inline constexpr float crateX0 = -6.5f;  // the row runs from here in steps of one unit

inline const engine::Color emberColor{1.0f, 0.45f, 0.05f, 1.0f};
inline const engine::Color sparkColor{0.1f, 0.3f, 1.0f, 1.0f};
inline const engine::Color paneColor{1.0f, 0.0f, 0.0f, 0.5f};
inline const engine::Color crateColor{0.58f, 0.40f, 0.20f, 1.0f};
inline const engine::Color groundColor{0.35f, 0.55f, 0.25f, 1.0f};

void build(engine::Scene& scene);

}  // namespace example_scene
