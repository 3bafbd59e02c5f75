#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/arsenal/offer_panel.h"
#include "game/arsenal/shop_screen_parts.h"

namespace ridgeline {

class WeaponUpgradation;

// The upgrade screen, hidden, on the damage stat; its offer panels are added to `offerPanels`.
WeaponUpgradation& buildWeaponUpgrades(engine::Scene& scene, engine::Object& canvas,
                                       const arsenal::ShopOffers& offers,
                                       std::vector<OfferPanel*>& offerPanels);

}  // namespace ridgeline
