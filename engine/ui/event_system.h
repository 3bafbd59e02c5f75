#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace engine::ui {

struct Hit {
    Object* object = nullptr;    // the topmost raycast target under the point
    Control* control = nullptr;  // the control it belongs to, if any
    RectF rect;                  // the control's rectangle (or the target's)
    Canvas* canvas = nullptr;
};

// Drawable UI in draw order (back to front), with resolved rectangles. The renderer and
// the hit test walk the same list, so what is seen on top is what is hit.
struct UiNode {
    Object* object;
    Canvas* canvas;
    RectF rect;
    float screenScale;  // screen pixels per canvas unit
};
std::vector<UiNode> collectUi(Scene& scene, int screenWidth, int screenHeight);
// The rectangle of an object in its canvas's units; nullopt when it is not under a canvas.
std::optional<RectF> rectOf(const Object& object, int screenWidth, int screenHeight);

// A control worked by code between two frames (a script's click, the playtest pressing a
// cut scene's START) rather than by the pointer. The input a recorder keeps cannot show it,
// so it is told to the recorder in these terms and done again on replay.
struct ControlAction {
    enum class Kind : std::uint8_t { Click = 0, Slider = 1, Toggle = 2 };
    Kind kind = Kind::Click;
    std::string handler;      // the control's handler ("GeneralScript.OnStartClick")
    std::uint32_t index = 0;  // among the visible controls bound to it, in draw order
    float value = 0.0f;       // a slider's value; a toggle's 1 (on) or 0 (off)
    bool operator==(const ControlAction&) const = default;
};

// Delivers pointer input to UI controls at the input stage of each frame.
class EventSystem : public FrameInputHandler {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    void processInput(Scene& scene) override;

    std::optional<Hit> hitTest(Scene& scene, Vec2 viewportPoint) const;
    // Active controls bound to a handler, in draw order.
    std::vector<Control*> controlsFor(Scene& scene, const std::string& handler) const;
    // Clicks the centre of a control as a user would. Fails (with the reason) when the
    // control is not the topmost thing at that point.
    bool click(Scene& scene, Control& control, std::string* why = nullptr);
    // Sets a slider or a toggle as a user's drag or tap would, handler included. Fail when
    // the control is not interactable.
    bool setSlider(Scene& scene, Slider& slider, float value, std::string* why = nullptr);
    bool setToggle(Scene& scene, Toggle& toggle, bool on, std::string* why = nullptr);
    // Does an action again on the control it names; fails (with the reason) when that
    // control is not there or refuses it.
    bool perform(Scene& scene, const ControlAction& action, std::string* why = nullptr);
    // Told of every click, slider and toggle done through the calls above. Empty to remove.
    void setActionObserver(std::function<void(const ControlAction&)> observer) {
        observer_ = std::move(observer);
    }
    // Runs a handler call with the engine's exception isolation.
    static void invoke(Control& control, const std::function<void()>& fn);
    Vec2 viewportCenterOf(Scene& scene, const Control& control) const;

private:
    void tell(Scene& scene, ControlAction::Kind kind, Control& control, float value);

    static constexpr int hoverRefreshFrames = 10;
    std::function<void(const ControlAction&)> observer_;
    Engine& engine_;
    Ref<Control> pressed_;
    Ref<Control> hovered_;
    Vec2 lastPointer_{-1.0f, -1.0f};
    int idleFrames_ = 0;
};

}  // namespace engine::ui
