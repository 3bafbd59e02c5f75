#pragma once
// Set pieces and screens of the gore demonstration scenes: their light, ground and camera,
// the title band, the tap-to-shoot area, the mine field's outcome panels, the range's
// buttons and the healing read-out and buttons. The scenes themselves are assembled in
// game/scenes/.
#include <string>

#include "engine/base/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "game/presentation/house_style.h"
#include "kits/gore/layers.h"

namespace ridgeline {

class CharacterHealingUIExample;
class MenuHealing;
class Shoot;

namespace gore_demo {

void sun(engine::Scene& scene, float fogEnd = 120.0f);
// Ground of `size` metres, gently rolling where `bumps` is above 0.
void ground(engine::Scene& scene, float size, float bumps, engine::Color colour);
engine::render::Camera& camera(engine::Scene& scene, engine::Vec3 at, engine::Vec3 lookAt);
// The demo's canvas with its title and a one-line hint at the top; returns its root.
engine::Object& demoCanvas(engine::Scene& scene, const std::string& title, const std::string& hint);
// A screen-wide tap area that holds "Fire1", under every other control.
void tapToShoot(engine::Scene& scene, engine::Object& canvasRoot);
// A panel that says how a mine-field run ended; hidden until then.
engine::Object& outcomePanel(engine::Scene& scene, engine::Object& canvasRoot, const std::string& name,
                             const std::string& title, const std::string& line, engine::Color colour);
// RESET, DEMOS and EXIT down the right-hand side.
void rangeControls(engine::Scene& scene, engine::Object& canvasRoot, Shoot& shoot);
// The health read-out's texts on a panel at the left, wired to `readout`.
void healingReadout(engine::Scene& scene, engine::Object& root, CharacterHealingUIExample& readout);
// MenuHealing (with its HealingEvents) and its buttons on a panel at the right.
MenuHealing& healingButtons(engine::Scene& scene, engine::Object& root, engine::Object& patient);

template <class C>
engine::ui::Button& button(engine::Scene& scene, engine::Object& parent, const std::string& label,
                           const engine::ui::style::Place& place, C& target, void (C::*method)(),
                           const std::string& name,
                           engine::ui::style::ButtonKind kind = engine::ui::style::ButtonKind::Primary) {
    return engine::ui::style::button(scene, parent, label, place, kind, ridgeline::style::font::body)
        .bind(target, method, name);
}

}  // namespace gore_demo
}  // namespace ridgeline
