#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

// Scene 2: the battle of the level in "LevelCount". Only that level's player and enemy
// set-ups are built; the other entries of the controller's per-level lists are empty
// placeholders, so loading a battle costs one level, not sixty.
void buildBattleScene(engine::Scene& scene);

}  // namespace ridgeline
