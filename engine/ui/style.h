#pragma once
// Builders that put together styled widgets, so that the screens of one game look of one
// piece. The look comes from a Theme the game installs into its engine at set-up; an
// engine without one draws in neutral greys.
//
//   auto& root = style::canvas(scene);
//   style::panel(scene, root.object(), {.size = {640, 420}});
//   style::title(scene, root.object(), "TITLE", {.anchor = {0.5f, 0.0f}, .position = {0, 90}, .size = {800,
//   90}}); style::button(scene, root.object(), "PLAY", {.position = {0, 40}}).bind(menu, &Menu::OnPlay,
//   "Menu.OnPlay");
//
// Colours are plain RGBA in 0..1.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace engine::ui::style {

struct ButtonTones {
    Color normal, hover, pressed;
};

// Everything the builders choose for themselves. Widgets a screen colours explicitly are
// the screen's business.
struct Theme {
    Vec2 referenceSize{1280.0f, 720.0f};  // of every canvas
    Color panelFrame{0.45f, 0.45f, 0.45f, 1.0f};
    Color panelBody{0.15f, 0.15f, 0.15f, 0.94f};
    Color well{0.25f, 0.25f, 0.25f, 1.0f};  // slider tracks, check boxes
    Color mark{0.30f, 0.55f, 0.85f, 1.0f};  // slider fills, check marks
    Color text{0.95f, 0.95f, 0.95f, 1.0f};
    Color textOnAccent{0.08f, 0.08f, 0.08f, 1.0f};
    Color title{0.80f, 0.80f, 0.80f, 1.0f};
    Color disabled{0.40f, 0.40f, 0.40f, 0.7f};
    ButtonTones primary{
        {0.40f, 0.40f, 0.42f, 1.0f}, {0.48f, 0.48f, 0.50f, 1.0f}, {0.30f, 0.30f, 0.32f, 1.0f}};
    ButtonTones secondary{
        {0.25f, 0.25f, 0.25f, 1.0f}, {0.32f, 0.32f, 0.32f, 1.0f}, {0.15f, 0.15f, 0.15f, 1.0f}};
    ButtonTones accent{{0.30f, 0.55f, 0.85f, 1.0f}, {0.40f, 0.64f, 0.92f, 1.0f}, {0.22f, 0.44f, 0.70f, 1.0f}};
    ButtonTones danger{{0.70f, 0.25f, 0.22f, 1.0f}, {0.80f, 0.32f, 0.28f, 1.0f}, {0.55f, 0.18f, 0.16f, 1.0f}};
    float bodySize = 24.0f;
    float headingSize = 44.0f;
    float tight = 6.0f;    // inside a button, around its label
    float normal = 12.0f;  // between a check box and its label
    float corner = 10.0f;  // panel corner radius
    float buttonCorner = 8.0f;
    float buttonHeight = 64.0f;  // sizes the knobs of widgets that fill their parent
};

// Kept in the engine's services, so each engine (each test world) has its own look.
inline void installTheme(Engine& engine, const Theme& theme) {
    engine.services().set<Theme>(std::make_shared<Theme>(theme));
}

inline const Theme& theme(const Scene& scene) {
    static const Theme neutral;
    const Theme* t = scene.engine().services().get<Theme>();
    return t ? *t : neutral;
}

// Where a widget goes in its parent (canvas units): its pivot (a fraction of its own
// size) sits at `anchor` of the parent plus `position`. With `fill`, it covers the parent
// less `margin` on each side instead.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{280.0f, 64.0f};
    Vec2 pivot{0.5f, 0.5f};
    bool fill = false;
    float margin = 0.0f;

    static Place filling(float margin = 0.0f) {
        Place p;
        p.fill = true;
        p.margin = margin;
        return p;
    }
};

enum class ButtonKind { Primary, Secondary, Accent, Danger };

inline Rect& applyPlace(Rect& r, const Place& p) {
    if (p.fill) return r.fill(p.margin);
    return r.place(p.anchor, p.position, p.size, p.pivot);
}

// An empty rectangle to group widgets.
inline Object& node(Scene& scene, Object& parent, const std::string& name, const Place& place) {
    Object& o = scene.createObject(name, &parent);
    applyPlace(o.addComponent<Rect>(), place);
    return o;
}

// A canvas with the theme's reference size.
inline Canvas& canvas(Scene& scene, const std::string& name = "Canvas", int sortOrder = 0) {
    Object& o = scene.createObject(name);
    Canvas& c = o.addComponent<Canvas>();
    c.referenceSize = theme(scene).referenceSize;
    c.sortOrder = sortOrder;
    return c;
}

inline Image& image(Scene& scene, Object& parent, const Place& place, const Color& color,
                    const std::string& texture = {}, const std::string& name = "Image") {
    Object& o = node(scene, parent, name, place);
    Image& img = o.addComponent<Image>();
    img.color = color;
    img.texture = texture;
    return img;
}

// A rounded panel with a thin frame. Blocks clicks to what lies behind it.
inline Image& panel(Scene& scene, Object& parent, const Place& place, const std::string& name = "Panel") {
    const Theme& th = theme(scene);
    Object& o = node(scene, parent, name, place);
    Image& frame = o.addComponent<Image>();
    frame.color = th.panelFrame;
    frame.cornerRadius = th.corner + 2.0f;
    Object& body = node(scene, o, "Body", Place::filling(2.0f));
    Image& fill = body.addComponent<Image>();
    fill.color = th.panelBody;
    fill.cornerRadius = th.corner;
    fill.raycastTarget = false;
    return frame;
}

// A whole-screen dimmer behind dialogs.
inline Image& backdrop(Scene& scene, Object& parent, float alpha = 0.6f) {
    return image(scene, parent, Place::filling(), Color(0.0f, 0.0f, 0.0f, alpha), {}, "Backdrop");
}

// Size and colour: the theme's body text unless given.
inline Text& text(Scene& scene, Object& parent, const std::string& value, const Place& place,
                  std::optional<float> size = {}, std::optional<Color> color = {},
                  Align horizontal = Align::Center, bool bold = false) {
    Object& o = node(scene, parent, "Text", place);
    Text& t = o.addComponent<Text>();
    t.text = value;
    t.fontSize = size ? *size : theme(scene).bodySize;
    t.color = color ? *color : theme(scene).text;
    t.horizontal = horizontal;
    t.bold = bold;
    return t;
}

inline Text& title(Scene& scene, Object& parent, const std::string& value, const Place& place,
                   std::optional<float> size = {}) {
    const Theme& th = theme(scene);
    Text& t = text(scene, parent, value, place, size ? *size : th.headingSize, th.title, Align::Center, true);
    t.object().setName("Title");
    return t;
}

inline ControlColors buttonColors(const Theme& th, ButtonKind kind) {
    const ButtonTones& tones = kind == ButtonKind::Secondary ? th.secondary
                               : kind == ButtonKind::Accent  ? th.accent
                               : kind == ButtonKind::Danger  ? th.danger
                                                             : th.primary;
    ControlColors c;
    c.normal = tones.normal;
    c.hover = tones.hover;
    c.pressed = tones.pressed;
    c.disabled = th.disabled;
    return c;
}

// A rounded button with a centred label (the label is the child named "Label").
inline Button& button(Scene& scene, Object& parent, const std::string& label, const Place& place,
                      ButtonKind kind = ButtonKind::Primary, std::optional<float> fontSize = {}) {
    const Theme& th = theme(scene);
    Object& o = node(scene, parent, "Button " + label, place);
    Image& img = o.addComponent<Image>();
    img.color = Color(1.0f);  // tinted by the control colours
    img.cornerRadius = th.buttonCorner;
    Button& b = o.addComponent<Button>();
    b.colors = buttonColors(th, kind);
    Object& labelObject = node(scene, o, "Label", Place::filling(th.tight));
    Text& t = labelObject.addComponent<Text>();
    t.text = label;
    t.fontSize = fontSize ? *fontSize : th.bodySize;
    t.bold = true;
    t.color = kind == ButtonKind::Accent ? th.textOnAccent : th.text;
    t.wrap = false;
    return b;
}

// A horizontal slider: rounded track, fill ("Fill") and a round handle ("Handle").
// The renderer places the fill and handle from the value.
inline Slider& slider(Scene& scene, Object& parent, const Place& place, float minValue = 0.0f,
                      float maxValue = 1.0f, float value = 0.0f) {
    const Theme& th = theme(scene);
    Object& o = node(scene, parent, "Slider", place);
    Image& track = o.addComponent<Image>();
    track.color = th.well;
    track.cornerRadius = place.size.y * 0.25f;
    Slider& s = o.addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValueWithoutNotify(value);
    s.colors.normal = Color(1.0f);
    s.colors.hover = Color(1.08f, 1.08f, 1.08f, 1.0f);
    s.colors.pressed = Color(0.9f, 0.9f, 0.9f, 1.0f);
    Image& fill = image(scene, o, Place::filling(), th.mark, {}, "Fill");
    fill.cornerRadius = track.cornerRadius;
    fill.raycastTarget = false;
    const float knob = place.fill ? th.buttonHeight * 0.5f : place.size.y * 1.15f;
    Image& handle = image(scene, o, {.anchor = {0.0f, 0.5f}, .size = {knob, knob}}, th.text, {}, "Handle");
    handle.cornerRadius = knob * 0.5f;
    handle.raycastTarget = false;
    return s;
}

inline ToggleGroup& toggleGroup(Scene& scene, Object& parent, const Place& place,
                                bool allowSwitchOff = false) {
    Object& o = node(scene, parent, "ToggleGroup", place);
    ToggleGroup& g = o.addComponent<ToggleGroup>();
    g.allowSwitchOff = allowSwitchOff;
    return g;
}

// A check box with its label to the right. The whole row takes the click. The box is the
// child "Box", the mark its child "Checkmark".
inline Toggle& toggle(Scene& scene, Object& parent, const std::string& label, const Place& place,
                      ToggleGroup* group = nullptr, bool on = false, std::optional<float> fontSize = {}) {
    const Theme& th = theme(scene);
    Object& o = node(scene, parent, "Toggle " + label, place);
    Image& hit = o.addComponent<Image>();
    hit.color = Color(0.0f, 0.0f, 0.0f, 0.0f);  // invisible: only catches the pointer
    Toggle& t = o.addComponent<Toggle>();
    t.colors.normal = Color(1.0f);
    t.colors.hover = Color(1.1f, 1.1f, 1.1f, 1.0f);
    t.colors.pressed = Color(0.85f, 0.85f, 0.85f, 1.0f);
    const float box = std::min(place.fill ? th.buttonHeight * 0.6f : place.size.y, 44.0f);
    Image& boxImage = image(scene, o, {.anchor = {0.0f, 0.5f}, .size = {box, box}, .pivot = {0.0f, 0.5f}},
                            th.well, {}, "Box");
    boxImage.cornerRadius = 6.0f;
    boxImage.raycastTarget = false;
    Image& mark = image(scene, boxImage.object(), Place::filling(box * 0.2f), th.mark, {}, "Checkmark");
    mark.cornerRadius = 3.0f;
    mark.raycastTarget = false;
    t.checkmark = &mark.object();
    Text& l = text(scene, o, label, Place::filling(), fontSize, th.text, Align::Start);
    Rect* lr = l.object().getComponent<Rect>();
    lr->offsetMin.x = box + th.normal;
    l.wrap = false;
    t.setIsOnWithoutNotify(on);
    mark.object().setActive(on);
    if (group) {
        t.group = group;
        group->toggles.emplace_back(&t);
    }
    return t;
}

}  // namespace engine::ui::style
