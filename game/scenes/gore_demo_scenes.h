#pragma once
// The gore demonstration scenes, reachable by name: the hub "MainMenu", the mine field
// "MineLevel", "ShootingRange", "Healing" and "Dissolve" (one source file each).
namespace engine {
class Scene;
}

namespace ridgeline {

void buildDemoHubScene(engine::Scene& scene);
void buildMineLevelScene(engine::Scene& scene);
void buildShootingRangeScene(engine::Scene& scene);
void buildHealingScene(engine::Scene& scene);
void buildDissolveScene(engine::Scene& scene);

}  // namespace ridgeline
