#pragma once
#include <string>

#include "engine/render/light.h"

namespace engine {
class Scene;
namespace render {
class Camera;
}
}  // namespace engine

namespace ridgeline {

class GameplayControl;

// The battle's presentation and quality pieces, added once the controller, the screens and
// the level's set-ups exist: the quality packages' settings manager and the resolution
// adjuster, the far-plane scan and the small-scenery distance on the player's camera, the
// day and night sky cameras, the ambient sound set-ups, the level-1 cut scene and the
// victory panel's sparks. Built last, so the frame rate set here (30) is the one that holds.
void addBattlePresentation(engine::Scene& scene, GameplayControl& control, int levelNumber);

// Light and air per place and time of day (docs/art.md): sky, clouds or moon and stars,
// sun or moon, ambient, fog and tone.
struct BattleAir {
    engine::Color skyTop, skyHorizon, fog, sun, ambient, clouds;
    float sunIntensity = 1.0f;
    float fogStart = 60.0f;
    float stars = 0.0f;
    float disc = 1.5f;      // sun or moon disc brightness
    float discSize = 0.8f;  // its radius, degrees
    engine::render::Tone tone;
};
BattleAir battleAir(const std::string& environment, bool night);

// The place's light on the scene's Light (its direction and fog end stay the place's), and at
// night its lamps reaching the walls and ground round them.
void applyBattleLight(engine::Scene& scene, const std::string& environment, bool night);
// The place's sky on a camera that paints one.
void applyBattleSkyLook(engine::render::Camera& camera, const std::string& environment, bool night);
// Soldiers' edge light (warm by day, the moon's cool blue at night) and a soft contact
// shadow under each, for every soldier in the scene, waves not yet in play included.
void lightSoldiers(engine::Scene& scene, bool night);

}  // namespace ridgeline
