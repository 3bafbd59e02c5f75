#pragma once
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
    // Runs a handler call with the engine's exception isolation.
    static void invoke(Control& control, const std::function<void()>& fn);
    Vec2 viewportCenterOf(Scene& scene, const Control& control) const;

private:
    static constexpr int hoverRefreshFrames = 10;
    Engine& engine_;
    Ref<Control> pressed_;
    Ref<Control> hovered_;
    Vec2 lastPointer_{-1.0f, -1.0f};
    int idleFrames_ = 0;
};

}  // namespace engine::ui
