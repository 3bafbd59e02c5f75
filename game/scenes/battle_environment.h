#pragma once
#include <string>

#include "engine/base/math.h"
#include "game/data/level_data.h"

namespace engine {
class Scene;
namespace render {
class Camera;
}
}  // namespace engine

// The place a battle is fought in: ground, buildings, cover, trees, light and sky, made
// from generated meshes and the layout in the level data.
namespace ridgeline::scenes {

// Height of the ground at (x, z); the arena inside the level data's bounds is gently
// rolling, the rim rises into hills that close the view.
float groundHeight(const std::string& environment, float x, float z);
// Half the side of the terrain, the ground that can be stood on and that scenery stands on.
float terrainHalfSize();
// Half the side of all the ground that is drawn: the terrain and the coarse ground round
// it that only the eye reaches.
float drawnGroundHalfSize();
// Whether (x, z) lies on the terrain, `margin` inside its edge.
bool onTerrain(float x, float z, float margin = 0.0f);
// How far a camera sees before everything is fog.
float sightDistance(const std::string& environment, bool night);
void buildBattleEnvironment(engine::Scene& scene, const level_data::Environment& environment, bool night);
// Grass tufts, bushes and stones scattered over the arena on the small-scenery layer (which
// the battle camera stops drawing at a distance), clear of `keepClear` where the player
// starts. Low quality draws half the grass.
void buildSmallScenery(engine::Scene& scene, const std::string& environment, bool night,
                       engine::Vec2 keepClear);
// Sky and far plane of a camera that looks at this environment.
void applyBattleSky(engine::render::Camera& camera, const std::string& environment, bool night);

}  // namespace ridgeline::scenes
