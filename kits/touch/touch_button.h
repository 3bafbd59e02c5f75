#pragma once
#include <cstdint>
#include <string>

#include "kits/touch/touch_control.h"

namespace touch {

enum class ButtonMode {
    Hold,    // held while the finger is down ("Fire1")
    Tap,     // down for one frame when the finger lands (keys such as "J")
    Toggle,  // each tap switches it on or off ("Aim")
};

// An on-screen button or key: holds a named button of engine::Input, so gameplay sees it
// exactly as the keyboard key, mouse button or script line of that name. The Image on the
// same object shows whether it is held.
class TouchButton : public TouchControl {
public:
    std::string buttonName = "Fire1";
    ButtonMode mode = ButtonMode::Hold;
    engine::Color normalColor{1.0f, 1.0f, 1.0f, 0.35f};
    engine::Color pressedColor{1.0f, 1.0f, 1.0f, 0.7f};

    bool isHeld() const { return held_; }
    void frame(const engine::ui::RectF& rect) override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(buttonName)).field("held", held_); }

protected:
    void touchBegan(engine::Vec2 point, const engine::ui::RectF& rect) override;
    void touchMoved(engine::Vec2, const engine::ui::RectF&) override {}
    void touchEnded() override;
    void rest() override;

private:
    void setHeld(bool held);
    bool held_ = false;
    bool tapHeld_ = false;  // a tap's frame is over at the next input stage
    std::uint64_t tapFrame_ = 0;
};

}  // namespace touch
