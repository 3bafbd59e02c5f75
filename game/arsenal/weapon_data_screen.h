#pragma once
// The arsenal screen's widgets, wired to its WeaponData controller.
namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace ridgeline {

class UpdateGold;
class WeaponData;

// Builds the hidden "WeaponBuy" panel under the canvas; its gold counter joins `gold`.
WeaponData& buildArsenalScreen(engine::Scene& scene, engine::Object& canvas, UpdateGold& gold);

}  // namespace ridgeline
