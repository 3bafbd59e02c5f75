#pragma once
// Pieces the menu screens share, in the house style: gold counters, locks, on/off
// switches, screen headers and the weapon pictures drawn from plain shapes.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/presentation/house_style.h"

namespace ridgeline {

namespace presentation {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using style::Place;

// Writes a text only when it changes and only while it exists: counters are refreshed
// every frame, and a screen may have been torn down under its controller.
void setText(const engine::Ref<Text>& text, const std::string& value);

// The well a weapon picture stands in.
inline constexpr engine::Color stageColor{0.165f, 0.195f, 0.180f, 1.0f};

// A box of `size` whose pivot sits at `anchor` of the parent plus `position`.
inline Place at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    Place p;
    p.anchor = anchor;
    p.position = position;
    p.size = size;
    p.pivot = pivot;
    return p;
}
// A box whose top-left corner is at `position` inside the parent.
inline Place topLeft(Vec2 position, Vec2 size) {
    return at({0.0f, 0.0f}, position, size, {0.0f, 0.0f});
}

// An image that only decorates: the pointer passes through it.
Image& shape(Scene& scene, Object& parent, const Place& place, const engine::Color& color,
             float radius = 0.0f, const std::string& name = "Shape");
// A full-screen panel (hidden or shown as one screen).
Object& screen(Scene& scene, Object& canvas, const std::string& name, bool active);
// A dimmed backdrop and a framed dialog box in the middle; returns the box.
Object& dialog(Scene& scene, Object& parent, const std::string& name, Vec2 size);

Image& coin(Scene& scene, Object& parent, const Place& place);
// A counter's one-line number, filling `pill` (`pillWidth` wide) between `left` and `right`
// insets from its edges, and shrunk to fit between them when it grows long.
Text& fittedValue(Scene& scene, Object& pill, float pillWidth, float left, float right, float fontSize,
                  const engine::Color& color, engine::ui::Align align, const std::string& name);
// A rounded counter with a coin; returns its number text.
Text& goldCounter(Scene& scene, Object& parent, const Place& place);
// A padlock drawn in the box.
Object& lockIcon(Scene& scene, Object& parent, const Place& place, const engine::Color& color);
// A small rounded label ("OWNED", "EQUIPPED").
Object& badge(Scene& scene, Object& parent, const std::string& label, const Place& place,
              const engine::Color& fill, const engine::Color& textColor, const std::string& name);
// A four-sided frame of the given thickness, drawn over its parent's edges.
Object& frame(Scene& scene, Object& parent, const std::string& name, const engine::Color& color,
              float thickness, float outset = 0.0f);
// The picture of an on/off switch: a pill with its knob at the "on" or "off" end. The
// whole picture is the button.
Button& switchPicture(Scene& scene, Object& parent, const Place& place, bool on, const std::string& name);
// Heading of a full screen: the title in the middle of a bar across the top.
void screenHeader(Scene& scene, Object& parent, const std::string& title);
// Small amber caps over a value ("OBJECTIVE").
Text& caption(Scene& scene, Object& parent, const std::string& value, const Place& place,
              engine::ui::Align horizontal = engine::ui::Align::Start);
// Rolling hills across the bottom of the screen.
void hills(Scene& scene, Object& parent);

enum class WeaponLook { Carbine, ScopedRifle, MachineGun, PumpShotgun, RiotShotgun, AutoShotgun };
// A side view of a weapon that scales with its box (about 3:1).
Object& weaponPicture(Scene& scene, Object& parent, const Place& place, WeaponLook look,
                      const std::string& name);
WeaponLook rifleLook(int index);
WeaponLook shotGunLook(int index);

}  // namespace presentation

}  // namespace ridgeline
