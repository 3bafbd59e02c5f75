#pragma once
// A handler's member and the name scripts click it by ("MainMenuUI.OnPlay") come from one
// spelling, so renaming either cannot leave the other behind:
//   button.bind(menu, ENGINE_HANDLER(MainMenuUI, OnPlay));
#define ENGINE_HANDLER(Class, Method) &Class::Method, #Class "." #Method
// The UI model: a tree of rectangles under a canvas. Coordinates are canvas units with the
// origin at the top left and y growing downwards. A canvas has a reference size; it is
// scaled uniformly to fit the screen and stretched along the longer side, so anchored
// widgets follow the screen's edges (safe margins come from anchors and offsets).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine::ui {

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class Canvas : public Component {
public:
    Vec2 referenceSize{1280.0f, 720.0f};
    int sortOrder = 0;  // higher draws on top and is hit first

    // Canvas units per screen pixel of a screen of the given size.
    float scaleFor(int screenWidth, int screenHeight) const;
    Vec2 sizeFor(int screenWidth, int screenHeight) const;
    void describe(Describer& d) override { d.field("sortOrder", sortOrder); }
};

// Placement inside the parent rectangle: the anchors are fractions of the parent, the
// offsets are canvas units from the anchored corners (Unity's offsetMin/offsetMax).
class Rect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};
    Vec2 anchorMax{1.0f, 1.0f};
    Vec2 offsetMin{0.0f, 0.0f};
    Vec2 offsetMax{0.0f, 0.0f};

    // Helpers for builders.
    Rect& fill(float margin = 0.0f);
    // A box of the given size whose pivot (fraction of its own size) sits at `anchor`
    // of the parent plus `position`.
    Rect& place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

    RectF resolve(const RectF& parent) const;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Anything drawn: a coloured rectangle, optionally textured and partly filled.
class Image : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;  // generated texture name; empty: flat colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top, clockwise
    float cornerRadius = 0.0f;
    bool raycastTarget = true;
    void describe(Describer& d) override { d.field("fillAmount", fillAmount).field("texture", texture); }
};

enum class Align { Start, Center, End };

class Text : public Component {
public:
    std::string text;
    float fontSize = 24.0f;
    bool bold = false;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Align horizontal = Align::Center;
    Align vertical = Align::Center;
    bool wrap = true;
    bool raycastTarget = false;
    // A dark rim round each letter keeps text readable over snow or a bright sky; an
    // outline with zero alpha draws none.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 2.0f;  // canvas units
    void describe(Describer& d) override { d.field("text", text); }
};

// The look of a control in its three states; the renderer tints its Image with them.
struct ControlColors {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color hover{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressed{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.6f};
};

// Controls are bound to a named handler ("MainMenuUI.OnPlay") so that tools and tests can
// find them by that name.
class Control : public Component {
public:
    std::string handler;
    bool interactable = true;
    ControlColors colors;
    bool hovered = false;
    bool pressed = false;
    // Called by the event system for a click at a canvas point inside the control.
    virtual void click(Vec2 canvasPoint, const RectF& rect) = 0;
};

class Button : public Control {
public:
    std::function<void()> onClick;
    void click(Vec2, const RectF&) override;

    // Binds to a member handler through a weak handle: a click on a button whose target
    // is gone does nothing.
    template <class C>
    Button& bind(C& target, void (C::*method)(), std::string name) {
        handler = std::move(name);
        Ref<C> ref(&target);
        onClick = [ref, method] {
            if (C* c = ref.get()) (c->*method)();
        };
        return *this;
    }
};

class Slider : public Control {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    // Notifies onValueChanged when the value changes, as a user's drag would.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = clampValue(v); }
    float normalized() const {
        return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
    }
    void click(Vec2 canvasPoint, const RectF& rect) override;

    template <class C>
    Slider& bind(C& target, void (C::*method)(), std::string name) {
        handler = std::move(name);
        Ref<C> ref(&target);
        onValueChanged = [ref, method](float) {
            if (C* c = ref.get()) (c->*method)();
        };
        return *this;
    }
    void describe(Describer& d) override { d.field("value", value_); }

private:
    float clampValue(float v) const;
    float value_ = 0.0f;
};

class ToggleGroup;

class Toggle : public Control {
public:
    Ref<ToggleGroup> group;
    ObjectRef checkmark;  // shown while on
    std::function<void(bool)> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies when the state changes; turning on switches the rest of the group off.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void click(Vec2, const RectF&) override;

    template <class C>
    Toggle& bind(C& target, void (C::*method)(), std::string name) {
        handler = std::move(name);
        Ref<C> ref(&target);
        onValueChanged = [ref, method](bool) {
            if (C* c = ref.get()) (c->*method)();
        };
        return *this;
    }
    void describe(Describer& d) override { d.field("isOn", isOn_); }

private:
    void apply(bool on, bool notify);
    bool isOn_ = false;
};

// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace engine::ui
