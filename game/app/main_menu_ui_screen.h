#pragma once
// The main menu's screens: the backdrop every menu screen stands on, the menu's two halves
// and its dialogs (settings, the quit question). The settings rows are shared with the
// battle's pause panel, so both panels offer the same controls under the same words.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace ridgeline::app {

struct MenuBuild;

void buildBackground(MenuBuild& b);
void buildMainMenu(MenuBuild& b);  // both halves
void buildDialogs(MenuBuild& b);   // settings, quit

// A settings dialog's box: its title and the rule under it. Rows start below `firstRowY`.
engine::Object& settingsBox(engine::Scene& scene, engine::Object& root, const std::string& name,
                            const std::string& title, engine::Vec2 size);
constexpr float firstRowY = 116.0f;

// The rows, each with its label at the left and its control at the right; the caller binds
// them to its own handlers. `y` is the row's top, a row is `rowHeight` tall.
constexpr float rowHeight = 56.0f;
struct SwitchRow {
    engine::ui::Button* on;  // shown while the setting is on; pressing it turns it off
    engine::ui::Button* off;
};
// `name` names the pictures: "Sound" gives "SoundOn" and "SoundOff".
SwitchRow switchRow(engine::Scene& scene, engine::Object& box, const std::string& label,
                    const std::string& name, float y);
struct SensitivityRow {
    engine::ui::Slider* slider;
    engine::ui::Text* value;  // the slider's value, two decimals
};
SensitivityRow sensitivityRow(engine::Scene& scene, engine::Object& box, float y);
struct FireModeRow {
    engine::ui::Toggle* automatic;
    engine::ui::Toggle* manual;
};
FireModeRow fireModeRow(engine::Scene& scene, engine::Object& box, float y);

}  // namespace ridgeline::app
