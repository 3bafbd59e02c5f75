#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/arsenal/offer_panel.h"

namespace ridgeline::rewards {

// The free and the video bonus of each currency, carried by components on `owner` (which
// stays active while the menu runs), as entries for any offer panel.
struct BonusEntries {
    std::vector<Offer> cash, gold, energy;
};
BonusEntries addBonuses(engine::Scene& scene, engine::Object& owner);

}  // namespace ridgeline::rewards
