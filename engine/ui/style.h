#pragma once
// Ridgeline's house style: one palette, one type scale, one spacing scale, and builders
// that put together styled widgets. Screens built with these look of one piece:
//
//   auto& root = style::canvas(scene);
//   style::panel(scene, root.object(), {.size = {640, 420}});
//   style::title(scene, root.object(), "RIDGELINE", {.anchor = {0.5f, 0.0f}, .position = {0, 90}, .size =
//   {800, 90}}); style::button(scene, root.object(), "PLAY", {.position = {0, 40}}).bind(menu,
//   &MainMenuUI::OnPlay, "MainMenuUI.OnPlay");
//
// Colours are plain RGBA in 0..1, written as the artist picked them.
#include <algorithm>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace engine::ui::style {

namespace palette {
inline constexpr Color slate{0.110f, 0.137f, 0.125f, 1.0f};        // darkest background
inline constexpr Color slatePanel{0.137f, 0.169f, 0.153f, 0.94f};  // panel body
inline constexpr Color slateLight{0.220f, 0.262f, 0.239f, 1.0f};   // tracks, boxes, wells
inline constexpr Color olive{0.345f, 0.420f, 0.200f, 1.0f};        // primary buttons
inline constexpr Color oliveLight{0.431f, 0.525f, 0.255f, 1.0f};
inline constexpr Color oliveDark{0.247f, 0.306f, 0.141f, 1.0f};
inline constexpr Color khaki{0.765f, 0.690f, 0.545f, 1.0f};  // titles, frames
inline constexpr Color khakiDark{0.545f, 0.486f, 0.369f, 1.0f};
inline constexpr Color accent{0.929f, 0.643f, 0.204f, 1.0f};  // amber: fills, marks, highlights
inline constexpr Color accentLight{1.0f, 0.757f, 0.361f, 1.0f};
inline constexpr Color danger{0.741f, 0.263f, 0.196f, 1.0f};
inline constexpr Color text{0.937f, 0.918f, 0.859f, 1.0f};
inline constexpr Color textMuted{0.690f, 0.675f, 0.576f, 1.0f};
inline constexpr Color textDark{0.110f, 0.125f, 0.098f, 1.0f};
inline constexpr Color disabled{0.40f, 0.42f, 0.40f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace palette

namespace font {
inline constexpr float small = 18.0f;
inline constexpr float body = 24.0f;
inline constexpr float large = 32.0f;
inline constexpr float heading = 44.0f;
inline constexpr float title = 72.0f;
}  // namespace font

namespace spacing {
inline constexpr float tight = 6.0f;
inline constexpr float normal = 12.0f;
inline constexpr float loose = 24.0f;
inline constexpr float corner = 10.0f;  // panel corner radius
inline constexpr float buttonCorner = 8.0f;
inline constexpr float buttonHeight = 64.0f;
inline constexpr float buttonWidth = 280.0f;
}  // namespace spacing

// Where a widget goes in its parent (canvas units): its pivot (a fraction of its own
// size) sits at `anchor` of the parent plus `position`. With `fill`, it covers the parent
// less `margin` on each side instead.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};
    Vec2 size{spacing::buttonWidth, spacing::buttonHeight};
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

// A canvas with the house reference size.
inline Canvas& canvas(Scene& scene, const std::string& name = "Canvas", int sortOrder = 0) {
    Object& o = scene.createObject(name);
    Canvas& c = o.addComponent<Canvas>();
    c.referenceSize = {1280.0f, 720.0f};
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

// A dark rounded panel with a thin khaki frame. Blocks clicks to what lies behind it.
inline Image& panel(Scene& scene, Object& parent, const Place& place, const std::string& name = "Panel") {
    Object& o = node(scene, parent, name, place);
    Image& frame = o.addComponent<Image>();
    frame.color = palette::khakiDark;
    frame.cornerRadius = spacing::corner + 2.0f;
    Object& body = node(scene, o, "Body", Place::filling(2.0f));
    Image& fill = body.addComponent<Image>();
    fill.color = palette::slatePanel;
    fill.cornerRadius = spacing::corner;
    fill.raycastTarget = false;
    return frame;
}

// A whole-screen dimmer behind dialogs.
inline Image& backdrop(Scene& scene, Object& parent, float alpha = 0.6f) {
    return image(scene, parent, Place::filling(), Color(0.0f, 0.0f, 0.0f, alpha), {}, "Backdrop");
}

inline Text& text(Scene& scene, Object& parent, const std::string& value, const Place& place,
                  float size = font::body, const Color& color = palette::text,
                  Align horizontal = Align::Center, bool bold = false) {
    Object& o = node(scene, parent, "Text", place);
    Text& t = o.addComponent<Text>();
    t.text = value;
    t.fontSize = size;
    t.color = color;
    t.horizontal = horizontal;
    t.bold = bold;
    return t;
}

inline Text& title(Scene& scene, Object& parent, const std::string& value, const Place& place,
                   float size = font::heading) {
    Text& t = text(scene, parent, value, place, size, palette::khaki, Align::Center, true);
    t.object().setName("Title");
    return t;
}

inline ControlColors buttonColors(ButtonKind kind) {
    ControlColors c;
    Color base = palette::olive, hover = palette::oliveLight, pressed = palette::oliveDark;
    switch (kind) {
        case ButtonKind::Primary:
            break;
        case ButtonKind::Secondary:
            base = palette::slateLight;
            hover = Color(0.290f, 0.341f, 0.310f, 1.0f);
            pressed = palette::slate;
            break;
        case ButtonKind::Accent:
            base = palette::accent;
            hover = palette::accentLight;
            pressed = Color(0.745f, 0.502f, 0.149f, 1.0f);
            break;
        case ButtonKind::Danger:
            base = palette::danger;
            hover = Color(0.835f, 0.325f, 0.251f, 1.0f);
            pressed = Color(0.565f, 0.196f, 0.145f, 1.0f);
            break;
    }
    c.normal = base;
    c.hover = hover;
    c.pressed = pressed;
    c.disabled = Color(palette::disabled.x, palette::disabled.y, palette::disabled.z, 0.7f);
    return c;
}

// A rounded button with a centred label (the label is the child named "Label").
inline Button& button(Scene& scene, Object& parent, const std::string& label, const Place& place,
                      ButtonKind kind = ButtonKind::Primary, float fontSize = font::body) {
    Object& o = node(scene, parent, "Button " + label, place);
    Image& img = o.addComponent<Image>();
    img.color = Color(1.0f);  // tinted by the control colours
    img.cornerRadius = spacing::buttonCorner;
    Button& b = o.addComponent<Button>();
    b.colors = buttonColors(kind);
    Object& labelObject = node(scene, o, "Label", Place::filling(spacing::tight));
    Text& t = labelObject.addComponent<Text>();
    t.text = label;
    t.fontSize = fontSize;
    t.bold = true;
    t.color = kind == ButtonKind::Accent ? palette::textDark : palette::text;
    t.wrap = false;
    return b;
}

// A horizontal slider: rounded track, amber fill ("Fill") and a round handle ("Handle").
// The renderer places the fill and handle from the value.
inline Slider& slider(Scene& scene, Object& parent, const Place& place, float minValue = 0.0f,
                      float maxValue = 1.0f, float value = 0.0f) {
    Object& o = node(scene, parent, "Slider", place);
    Image& track = o.addComponent<Image>();
    track.color = palette::slateLight;
    track.cornerRadius = place.size.y * 0.25f;
    Slider& s = o.addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValueWithoutNotify(value);
    s.colors.normal = Color(1.0f);
    s.colors.hover = Color(1.08f, 1.08f, 1.08f, 1.0f);
    s.colors.pressed = Color(0.9f, 0.9f, 0.9f, 1.0f);
    Image& fill = image(scene, o, Place::filling(), palette::accent, {}, "Fill");
    fill.cornerRadius = track.cornerRadius;
    fill.raycastTarget = false;
    const float knob = place.fill ? spacing::buttonHeight * 0.5f : place.size.y * 1.15f;
    Image& handle =
        image(scene, o, {.anchor = {0.0f, 0.5f}, .size = {knob, knob}}, palette::text, {}, "Handle");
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
                      ToggleGroup* group = nullptr, bool on = false, float fontSize = font::body) {
    Object& o = node(scene, parent, "Toggle " + label, place);
    Image& hit = o.addComponent<Image>();
    hit.color = palette::clear;  // invisible: only catches the pointer
    Toggle& t = o.addComponent<Toggle>();
    t.colors.normal = Color(1.0f);
    t.colors.hover = Color(1.1f, 1.1f, 1.1f, 1.0f);
    t.colors.pressed = Color(0.85f, 0.85f, 0.85f, 1.0f);
    const float box = std::min(place.fill ? spacing::buttonHeight * 0.6f : place.size.y, 44.0f);
    Image& boxImage = image(scene, o, {.anchor = {0.0f, 0.5f}, .size = {box, box}, .pivot = {0.0f, 0.5f}},
                            palette::slateLight, {}, "Box");
    boxImage.cornerRadius = 6.0f;
    boxImage.raycastTarget = false;
    Image& mark =
        image(scene, boxImage.object(), Place::filling(box * 0.2f), palette::accent, {}, "Checkmark");
    mark.cornerRadius = 3.0f;
    mark.raycastTarget = false;
    t.checkmark = &mark.object();
    Text& l = text(scene, o, label, Place::filling(), fontSize, palette::text, Align::Start);
    Rect* lr = l.object().getComponent<Rect>();
    lr->offsetMin.x = box + spacing::normal;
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
