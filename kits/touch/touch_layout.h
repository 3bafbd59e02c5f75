#pragma once
// The standard on-screen control set for a first-person shooter, for scenes to add under
// their HUD canvas: a movement stick at the bottom left, a look pad over the right half,
// and fire, aim, jump and reload buttons at the bottom right.
#include "engine/base/handle.h"
#include "engine/core/object.h"
#include "kits/touch/joystick.h"
#include "kits/touch/look_pad.h"
#include "kits/touch/touch_button.h"

namespace touch {

struct TouchLayout {
    engine::ObjectRef root;  // parent of every control: deactivate it to hide them all
    engine::Ref<Joystick> stick;
    engine::Ref<LookPad> lookPad;
    engine::Ref<TouchButton> fire;
    engine::Ref<TouchButton> aim;
    engine::Ref<TouchButton> jump;
    engine::Ref<TouchButton> reload;
};

// `canvasObject` is an object with an engine::ui::Canvas (or any UI object under one).
// HUD elements added before or after stay clickable: the look pad takes only fingers
// that land on nothing hit-testable.
TouchLayout buildTouchLayout(engine::Object& canvasObject);

// Building blocks, each a child of `parent` placed with engine::ui::Rect::place.
Joystick& addJoystick(engine::Object& parent, engine::Vec2 anchor, engine::Vec2 position, float diameter);
LookPad& addLookPad(engine::Object& parent, engine::Vec2 anchorMin, engine::Vec2 anchorMax);
TouchButton& addTouchButton(engine::Object& parent, const std::string& buttonName, const std::string& label,
                            engine::Vec2 anchor, engine::Vec2 position, float diameter,
                            ButtonMode mode = ButtonMode::Hold);

}  // namespace touch
