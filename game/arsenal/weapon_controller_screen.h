#pragma once
// The weapon shop's two screens of the menu scene: the shop (`WeaponController`) and the
// upgrade screen (`WeaponUpgradation`), each with its offer panels. The menu scene
// connects them to each other and to the screens around them.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/arsenal/shop_screen_parts.h"
#include "game/arsenal/weapon_upgradation_screen.h"

namespace ridgeline {

class WeaponController;
class WeaponUpgradation;

using arsenal::ShopOffers;

struct ShopScreens {
    WeaponController* shop = nullptr;
    WeaponUpgradation* upgrades = nullptr;
    engine::Object* shopPanel = nullptr;
    engine::Object* upgradePanel = nullptr;
    // Every offer panel of both screens, for the menu to tell where their offers lead.
    std::vector<OfferPanel*> offerPanels;
};

// Both screens, hidden, on `canvas`; the shop opens on its assault-rifle tab and the
// upgrade screen on the damage stat.
ShopScreens buildShopScreens(engine::Scene& scene, engine::Object& canvas, const ShopOffers& offers);

// The shop on its own; its offer panels are added to `offerPanels`.
WeaponController& buildWeaponShop(engine::Scene& scene, engine::Object& canvas, const ShopOffers& offers,
                                  std::vector<OfferPanel*>& offerPanels);

}  // namespace ridgeline
