#pragma once
namespace engine {
class Scene;
}

namespace ridgeline {

class GameplayControl;

// The battle's presentation and quality pieces, added once the controller, the screens and
// the level's set-ups exist: the quality packages' settings manager and the resolution
// adjuster, the far-plane scan and the small-scenery distance on the player's camera, the
// day and night sky cameras, the ambient sound set-ups, the level-1 cut scene and the
// victory panel's sparks. Built last, so the frame rate set here (30) is the one that holds.
void addBattlePresentation(engine::Scene& scene, GameplayControl& control, int levelNumber);

}  // namespace ridgeline
