#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

// A practice ground for the shooter kit: rolling terrain with cover, targets and trees,
// the player with every kit weapon, a squad of patrolling soldiers and deer.
void buildTestRangeScene(engine::Scene& scene);

}  // namespace ridgeline
