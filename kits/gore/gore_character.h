#pragma once
// The gore characters, built in code: a humanoid with a named bone hierarchy under
// "Skeleton" (hips, chest, head, upper arms, forearms, hands, thighs, shins), its meshes
// under "Renderers" following the bones, and one hittable collider per bone on the "Limb"
// layer. Beside it the object templates it leaves behind: a jointed ragdoll, a severed piece
// for every part that has a model, and the chunks of an explosion.
#include <string>

#include "engine/base/math.h"

namespace engine {
class Object;
class Resources;
class Scene;
}  // namespace engine

namespace gore {

struct GoreCharacterOptions {
    std::string name = "Zombie";
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;  // degrees; 0 faces -Z
    bool useHeadDismember = true;
    bool useBodyDismember = true;
    bool advancedRagdoll = false;
    bool usePooling = false;
    bool withExplosion = true;  // explosionParts filled in
};

inline constexpr const char* characterTemplate = "Gore/Zombie";
inline constexpr const char* ragdollTemplate = "Gore/Zombie/Ragdoll";

// Builds a character at the options' place; returns its root (which carries CharacterSetup).
engine::Object& buildGoreCharacter(engine::Scene& scene, const GoreCharacterOptions& options = {});

// Registers the character ("Gore/Zombie", with the default options), its ragdoll, its
// severed pieces and its explosion chunks.
void registerGoreTemplates(engine::Resources& resources);

}  // namespace gore
