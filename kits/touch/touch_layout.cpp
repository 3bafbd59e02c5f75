#include "kits/touch/touch_layout.h"

#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace touch {

using engine::Vec2;
namespace ui = engine::ui;

namespace {

// Controls sit over snow as often as over rock: a dark disc behind each light face keeps
// its edge readable on white, and the light face keeps it readable on dark ground.
const engine::Color backing{0.03f, 0.04f, 0.03f, 0.55f};
constexpr float rim = 4.0f;

void face(engine::Object& control, float diameter, const engine::Color& color) {
    engine::Object& o = control.scene().createObject("Face", &control);
    o.addComponent<ui::Rect>().fill(rim);
    auto& img = o.addComponent<ui::Image>();
    img.color = color;
    img.cornerRadius = diameter * 0.5f - rim;
    img.raycastTarget = false;
}

}  // namespace

Joystick& addJoystick(engine::Object& parent, Vec2 anchor, Vec2 position, float diameter) {
    engine::Scene& scene = parent.scene();
    engine::Object& base = scene.createObject("MoveStick", &parent);
    base.addComponent<ui::Rect>().place(anchor, position, {diameter, diameter});
    auto& ring = base.addComponent<ui::Image>();
    ring.color = backing;
    ring.cornerRadius = diameter * 0.5f;
    face(base, diameter, {1.0f, 1.0f, 1.0f, 0.16f});

    const float knobSize = diameter * 0.45f;
    engine::Object& knob = scene.createObject("Knob", &base);
    knob.addComponent<ui::Rect>().place({0.5f, 0.5f}, {0.0f, 0.0f}, {knobSize, knobSize});
    auto& dot = knob.addComponent<ui::Image>();
    dot.color = backing;
    dot.cornerRadius = knobSize * 0.5f;
    // The finger belongs to the stick, not to the knob that slides under it.
    dot.raycastTarget = false;
    face(knob, knobSize, {1.0f, 1.0f, 1.0f, 0.6f});

    auto& stick = base.addComponent<Joystick>();
    stick.knob = &knob;
    return stick;
}

LookPad& addLookPad(engine::Object& parent, Vec2 anchorMin, Vec2 anchorMax) {
    engine::Object& o = parent.scene().createObject("LookPad", &parent);
    auto& r = o.addComponent<ui::Rect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    // Invisible, and not hit-testable, so HUD buttons under it stay clickable; it takes
    // the fingers that land on nothing else.
    auto& img = o.addComponent<ui::Image>();
    img.color = {1.0f, 1.0f, 1.0f, 0.0f};
    img.raycastTarget = false;
    return o.addComponent<LookPad>();
}

TouchButton& addTouchButton(engine::Object& parent, const std::string& buttonName, const std::string& label,
                            Vec2 anchor, Vec2 position, float diameter, ButtonMode mode) {
    engine::Scene& scene = parent.scene();
    engine::Object& o = scene.createObject("Touch" + buttonName, &parent);
    o.addComponent<ui::Rect>().place(anchor, position, {diameter, diameter});
    auto& img = o.addComponent<ui::Image>();
    img.cornerRadius = diameter * 0.5f;
    auto& button = o.addComponent<TouchButton>();
    button.buttonName = buttonName;
    button.mode = mode;
    // The button's own image is the dark backing, and lights up while held.
    button.normalColor = backing;
    img.color = button.normalColor;
    face(o, diameter, {1.0f, 1.0f, 1.0f, 0.28f});

    engine::Object& caption = scene.createObject("Label", &o);
    caption.addComponent<ui::Rect>().fill();
    auto& text = caption.addComponent<ui::Text>();
    text.text = label;
    text.fontSize = diameter * 0.22f;
    text.bold = true;
    text.wrap = false;
    text.outline = {0.0f, 0.0f, 0.0f, 0.8f};
    return button;
}

TouchLayout buildTouchLayout(engine::Object& canvasObject) {
    engine::Object& root = canvasObject.scene().createObject("TouchControls", &canvasObject);
    root.addComponent<ui::Rect>().fill();

    TouchLayout layout;
    layout.root = &root;
    // The look pad first: the stick and buttons drawn after it sit on top and take the
    // fingers that land on them.
    layout.lookPad = &addLookPad(root, {0.5f, 0.0f}, {1.0f, 1.0f});
    // Clear of the bottom-left corner, where a shooter's health read-out sits.
    layout.stick = &addJoystick(root, {0.0f, 1.0f}, {190.0f, -250.0f}, 260.0f);
    layout.fire = &addTouchButton(root, "Fire1", "FIRE", {1.0f, 1.0f}, {-160.0f, -180.0f}, 170.0f);
    layout.aim =
        &addTouchButton(root, "Aim", "AIM", {1.0f, 1.0f}, {-345.0f, -120.0f}, 110.0f, ButtonMode::Toggle);
    layout.jump = &addTouchButton(root, "Jump", "JUMP", {1.0f, 1.0f}, {-160.0f, -370.0f}, 110.0f);
    layout.reload =
        &addTouchButton(root, "Reload", "RELOAD", {1.0f, 1.0f}, {-330.0f, -290.0f}, 100.0f, ButtonMode::Tap);
    return layout;
}

}  // namespace touch
