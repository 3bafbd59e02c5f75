/*
 * Builds the weapon shop and the upgrade screen on one canvas and gives each the other's panel, so
 * that either can lead to the other.
 */
#include "game/arsenal/shop_screens.h"

#include "game/arsenal/weapon_controller.h"
#include "game/arsenal/weapon_upgradation.h"

namespace ridgeline {

ShopScreens buildShopScreens(engine::Scene& scene, engine::Object& canvas, const ShopOffers& offers) {
    ShopScreens s;
    // Both builders get the same list, so the loop below has to wait until both have run.
    s.shop = &buildWeaponShop(scene, canvas, offers, s.offerPanels);
    s.upgrades = &buildWeaponUpgrades(scene, canvas, offers, s.offerPanels);
    s.shopPanel = &s.shop->object();
    s.upgradePanel = &s.upgrades->object();
    s.shop->RupgradePanel = s.upgradePanel;
    s.shop->weaponUpgrade = s.upgradePanel;
    s.upgrades->weaponBuyPanel = s.shopPanel;
    // An offer that leads elsewhere closes both screens, wherever it was taken.
    for (OfferPanel* p : s.offerPanels) p->leaveFrom = {s.shopPanel, s.upgradePanel};
    return s;
}

}  // namespace ridgeline
