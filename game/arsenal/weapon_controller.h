#pragma once
// The weapon shop: assault and sniper rifles for cash or gold, two packages for gold, the
// two equip slots and the way into each weapon's upgrade screen. Ownership, slots and
// levels live in the profile and are re-read every frame.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

namespace arsenal {
struct Package;
struct ShopWeapon;
}  // namespace arsenal

class WeaponController : public engine::Component {
public:
    // Rifle k's equip button and equipped marker at index k - 1; buy and upgrade buttons of
    // rifles 2 to 5 at index k - 2. The sniper lists likewise.
    std::vector<engine::ObjectRef> rifleEquip, rifleEquiped, sniperEquip, sniperEquiped;
    std::vector<engine::ObjectRef> rifleBuy, rifleUpgrade, sniperBuy, sniperUpgrade;
    // Tab contents and their highlights.
    engine::ObjectRef rifles, snipers, packages, rifles2, sniper2, packages2;
    engine::ObjectRef cashPanel, goldPanel, energyPanel;
    engine::ObjectRef rewardedPanel, fresher, elite, particles;
    engine::Ref<engine::ui::Text> cash, gold;
    engine::Ref<engine::ui::Text> energyCount;  // the energy balance beside its "+" button
    // What packages and the wheel add to the player's kit, shown beside the balances.
    engine::Ref<engine::ui::Text> grenadeCount, healthCount;
    engine::ObjectRef weaponBuyPanel, RupgradePanel, weaponUpgrade;
    engine::ObjectRef main1, main2, mainS, missionSelection;
    std::string clickSound = "click";
    std::string bonusSound = "bonus";
    engine::ObjectRef cam;
    int primaryNum = 0;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    void OnRifle();
    void OnSniper();
    void OnPackages();

    void Rifle2Buy() { buy(2); }
    void Rifle3Buy() { buy(3); }
    void Rifle4Buy() { buy(4); }
    void Rifle5Buy() { buy(5); }
    void Sniper2Buy() { buy(7); }
    void Sniper3Buy() { buy(8); }
    void Sniper4Buy() { buy(9); }
    void Sniper5Buy() { buy(10); }

    void FresherPackage();
    void LuxuryPackage();
    void BigCollection();

    void OnEquipRifle1() { equip(1); }
    void OnEquipRifle2() { equip(2); }
    void OnEquipRifle3() { equip(3); }
    void OnEquipRifle4() { equip(4); }
    void OnEquipRifle5() { equip(5); }
    void OnEquipSniper1() { equip(6); }
    void OnEquipSniper2() { equip(7); }
    void OnEquipSniper3() { equip(8); }
    void OnEquipSniper4() { equip(9); }
    void OnEquipSniper5() { equip(10); }

    void Rifle1Upgrade() { openUpgrade(1); }
    void Rifle2Upgrade() { openUpgrade(2); }
    void Rifle3Upgrade() { openUpgrade(3); }
    void Rifle4Upgrade() { openUpgrade(4); }
    void Rifle5Upgrade() { openUpgrade(5); }
    void Sniper1Upgrade() { openUpgrade(6); }
    void Sniper2Upgrade() { openUpgrade(7); }
    void Sniper3Upgrade() { openUpgrade(8); }
    void Sniper4Upgrade() { openUpgrade(9); }
    void Sniper5Upgrade() { openUpgrade(10); }

    void OnBackUpgrade();
    void OnBackBuy();
    void OnCashBuy();
    void OnGoldBuy();
    void OnEnergy();

    // The markers of every owned weapon from the profile: buy gives way to upgrade, and
    // equip to equipped for the weapons in either slot.
    void refreshMarkers();

private:
    engine::Routine BigBuy();
    void click();
    void buy(int number);
    void buyPackage(const arsenal::Package& package, bool elite);
    void equip(int number);
    void openUpgrade(int number);
    void showTab(const engine::ObjectRef& content, const engine::ObjectRef& highlight);
    void showBalances();
    // The equip pair of a weapon: rifle or sniper lists at index k - 1.
    void setEquipped(const arsenal::ShopWeapon& w, bool equipped);
};

}  // namespace ridgeline
