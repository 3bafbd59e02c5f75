#pragma once
// On-screen controls are UI rectangles (engine::ui::Rect plus an Image that the renderer
// draws) that claim the fingers which begin on them. A finger belongs to the topmost UI
// element under it, as a click does, so a menu drawn over the controls takes the touch
// instead. Area controls (the look pad) are not hit-testable themselves, so they never
// block clicks on the HUD; they take the fingers that land on no hit-testable element. Each control claims
// one finger at a time and keeps it until it lifts, wherever it moves, which lets the stick and the look pad
// be used at the same time.
//
// The controls write engine::Input under a source of their own, at the input stage of
// the frame, so gameplay reads their state in the same frame (through CrossInput).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace touch {

class TouchControl : public engine::Component {
public:
    // The finger this control holds, if any.
    std::optional<std::int64_t> trackedTouch() const { return touch_; }
    // The source name under which this control writes engine::Input.
    const std::string& source() const { return source_; }
    // Whether it takes fingers landing inside its rectangle on no hit-testable element.
    virtual bool takesUncoveredTouches() const { return false; }

    void created() override;
    void disabled() override { shutDown(); }
    void destroyed() override { shutDown(); }

    // Called by the frame's input handler. Points are in the control's canvas units.
    void begin(const engine::Touch& touch, engine::Vec2 point, const engine::ui::RectF& rect);
    void follow(const engine::Touch& touch, engine::Vec2 point, const engine::ui::RectF& rect);
    void release();
    // Once per frame for every active control, after its finger (if any) was followed.
    virtual void frame(const engine::ui::RectF& /*rect*/) {}

protected:
    TouchControl() = default;
    virtual void touchBegan(engine::Vec2 point, const engine::ui::RectF& rect) = 0;
    virtual void touchMoved(engine::Vec2 point, const engine::ui::RectF& rect) = 0;
    // The finger lifted (or the control let go of it).
    virtual void touchEnded() = 0;
    // The control goes away: back to its resting look and state.
    virtual void rest() {}

private:
    void shutDown();
    std::optional<std::int64_t> touch_;
    std::string source_;
};

// Feeds the fingers of each frame to the scene's touch controls. Installed into an
// engine once, by the first touch control created in it (or by hand, for tests).
class TouchControlsHandler : public engine::FrameInputHandler {
public:
    explicit TouchControlsHandler(engine::Engine& engine) : engine_(engine) {}
    void processInput(engine::Scene& scene) override;
    // A source name no other control of this engine writes under. Counted per engine, as
    // the input the names address is.
    std::string newSource() { return "touch/" + std::to_string(++sourcesGiven_); }

private:
    engine::Engine& engine_;
    long long sourcesGiven_ = 0;
};

TouchControlsHandler& installTouchControls(engine::Engine& engine);

}  // namespace touch
