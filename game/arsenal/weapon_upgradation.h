#pragma once
// The upgrade screen: one owned weapon at a time (the one in "Rifle"), its four stat bars,
// the price of the selected stat's next step and the button that buys it, equip, and the
// arrows to the neighbouring owned weapons of the same class.
#include <optional>
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/arsenal/shop_weapons.h"

namespace ridgeline {

class WeaponUpgradation : public engine::Component {
public:
    engine::Ref<engine::ui::Text> cashCount, goldCount;
    engine::Ref<engine::ui::Text> GunName, gunType;
    engine::Ref<engine::ui::Text> damageRate, burstRate, bulletsRate, rangeRate;
    engine::Ref<engine::ui::Text> cashRate, goldRate;
    engine::ObjectRef cash, gold;  // the currency icons beside the price
    engine::Ref<engine::ui::Image> damageBar, burstBar, bulletsBar, rangeBar;
    engine::ObjectRef damageP, burstP, bulletsP, rangeP;          // the selected stat
    engine::ObjectRef canDamage, canBurst, canBullets, canRange;  // a step is left to buy
    engine::ObjectRef buyUpgrade, fullyUpgraded, equip, equiped, left, right;
    engine::ObjectRef cashBuy, goldBuy, weaponUpPanel, weaponBuyPanel;
    engine::ObjectRef particleEffect;
    engine::ObjectRef cam;
    std::string clickSound = "click";

    void start() override;
    void update() override;
    // A step bought just before leaving must not leave its effect showing next time.
    void disabled() override;
    void describe(engine::Describer& d) override;

    // Whether the weapon in "Rifle" is owned.
    bool isBought() const;

    void OnDamage() { select(arsenal::Stat::Damage); }
    void OnBurst() { select(arsenal::Stat::Burst); }
    void OnBullets() { select(arsenal::Stat::Bullets); }
    void OnRange() { select(arsenal::Stat::Range); }
    void OnUpgrade();
    void OnLeft() { browse(-1, left); }
    void OnRight() { browse(+1, right); }
    void OnEquip();
    void OnBack();
    void CashBuy();
    void GoldBuy();

private:
    engine::Routine waitParticle();
    void click();
    void showBalances();
    // The whole weapon display for weapon `number` (nothing outside 1 to 10).
    void refresh(int number);
    void refreshBarsAndRates(const arsenal::ShopWeapon& w);
    // Shows the price of the stat's next step, or the fully-upgraded mark.
    void select(arsenal::Stat stat);
    // The stat whose marker is on, tried in the given order.
    std::optional<arsenal::Stat> selected(const arsenal::Stat (&order)[4]) const;
    int level(const arsenal::ShopWeapon& w, arsenal::Stat stat) const;
    void browse(int step, const engine::ObjectRef& arrow);
    const engine::ObjectRef& marker(arsenal::Stat stat) const;
    const engine::ObjectRef& canMarker(arsenal::Stat stat) const;
};

}  // namespace ridgeline
