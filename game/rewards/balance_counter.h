#pragma once
// The rounded balance counters of the wheel's card and of the main menu's top bar.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/presentation/house_style.h"
#include "engine/ui/ui.h"
#include "game/rewards/prize_pictures.h"

namespace ridgeline::rewards {

// A counter pill: a picture, a number and room at its end for a "+"; returns the number.
engine::ui::Text& balanceCounter(engine::Scene& scene, engine::Object& parent,
                                 const engine::ui::style::Place& place, PrizeLook look,
                                 const std::string& name);
// The round "+" at the end of a pill of height `h` that opens the currency's offer panel.
engine::ui::Button& plusButton(engine::Scene& scene, engine::Object& pill, float h);

}  // namespace ridgeline::rewards
