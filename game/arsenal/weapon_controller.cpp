/*
 * Runs the weapon shop on the player's saved settings: button handlers change balances, ownership
 * and the two weapon slots there, and a pass on each frame turns those values back into texts and
 * card buttons. A purchase checks the balance, takes the price and grants the goods, or opens the
 * panel for the currency that falls short. Handlers may switch a card at once, but refreshMarkers
 * has the last word. Cards are found only by list position, so the scene builder has to fill the
 * lists in weapon order.
 */
#include "game/arsenal/weapon_controller.h"

#include <cstddef>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/arsenal/shop_weapons.h"
#include "game/data/credit.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

using engine::ObjectRef;

namespace {

// Scene lists come from the builder: an index it did not fill is skipped, never read.
void setAt(const std::vector<ObjectRef>& list, int index, bool active) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) engine::setActive(list[index], active);
}

// Either slot counts whatever the weapon's kind, because equip can put a rifle in the secondary
// slot and a sniper rifle in the primary one.
bool inSlot(const engine::Settings& s, int number) {
    return s.getInt(keys::PrimaryWeapon) == number || s.getInt(keys::SecondaryWeapon) == number;
}

}  // namespace

void WeaponController::start() {
    cam = scene().findObjectWithTag("MainCamera");
    showBalances();
    refreshMarkers();
}

// buyPackage grants weapons without touching their cards, and equip clears the mark of a same-kind
// weapon that may still hold the other slot; this pass brings both back into line with the
// profile.
void WeaponController::update() {
    refreshMarkers();
    showBalances();
}

void WeaponController::showBalances() {
    presentation::setText(cash, std::to_string(settings().getInt(keys::cash)));
    presentation::setText(gold, std::to_string(settings().getInt(keys::gold)));
    presentation::setText(energyCount, std::to_string(settings().getInt(keys::energy)));
    presentation::setText(grenadeCount, std::to_string(settings().getInt(keys::gernade)));
    presentation::setText(healthCount, std::to_string(settings().getInt(keys::health)));
}

// One flag drives both objects in opposite directions, so a call cannot leave the button and the
// mark both up. For weapon 7, the second sniper rifle, they are element 1 of the sniper lists.
void WeaponController::setEquipped(const arsenal::ShopWeapon& w, bool equipped) {
    const auto& equipButtons = w.sniper() ? sniperEquip : rifleEquip;
    const auto& equippedMarks = w.sniper() ? sniperEquiped : rifleEquiped;
    setAt(equippedMarks, w.index - 1, equipped);
    setAt(equipButtons, w.index - 1, !equipped);
}

void WeaponController::refreshMarkers() {
    const engine::Settings& s = settings();
    for (const arsenal::ShopWeapon& w : arsenal::shopWeapons()) {
        if (w.starter()) {
            setEquipped(w, inSlot(s, w.number));
            continue;
        }
        // Weapons not owned keep the buttons the scene gave them.
        if (!arsenal::isOwned(s, w.number)) continue;
        // The buy and upgrade lists have no entry for a starter, hence the offset of 2: weapon 8,
        // the third sniper rifle, is element 1 here but element 2 in the equip lists.
        setAt(w.sniper() ? sniperBuy : rifleBuy, w.index - 2, false);
        setAt(w.sniper() ? sniperUpgrade : rifleUpgrade, w.index - 2, true);
        setEquipped(w, inSlot(s, w.number));
    }
}

void WeaponController::click() {
    playMenuClick(cam, clickSound);
}

// Tabs are matched by the address of the member, not by the object it refers to. The arguments
// have to be this controller's own fields: a copy would match nothing and switch all three tabs
// off.
void WeaponController::showTab(const ObjectRef& content, const ObjectRef& highlight) {
    click();
    for (const ObjectRef* o : {&rifles, &snipers, &packages}) engine::setActive(*o, o == &content);
    for (const ObjectRef* o : {&rifles2, &sniper2, &packages2}) engine::setActive(*o, o == &highlight);
}

void WeaponController::OnRifle() {
    showTab(rifles, rifles2);
}
void WeaponController::OnSniper() {
    showTab(snipers, sniper2);
}
void WeaponController::OnPackages() {
    showTab(packages, packages2);
}

void WeaponController::buy(int number) {
    click();
    const arsenal::ShopWeapon* w = arsenal::shopWeapon(number);
    if (!w || w->starter()) return;
    engine::Settings& s = settings();
    const char* currency = arsenal::currencyKey(w->price.currency);
    const int balance = s.getInt(currency);
    // An exact match is enough: a balance of 500 pays a price of 500 and leaves 0. A shortfall
    // returns before anything is written.
    if (balance < w->price.amount) {
        engine::setActive(w->price.currency == arsenal::Currency::Gold ? goldPanel : cashPanel, true);
        return;
    }
    s.setInt(currency, balance - w->price.amount);
    playMenuClick(cam, bonusSound);
    setAt(w->sniper() ? sniperBuy : rifleBuy, w->index - 2, false);
    setAt(w->sniper() ? sniperUpgrade : rifleUpgrade, w->index - 2, true);
    arsenal::grantWeapon(s, *w);
    setAt(w->sniper() ? sniperEquip : rifleEquip, w->index - 1, true);
}

// The price stays the same whatever the player already owns, and grenades and health kits are
// credited on each purchase. Everything is granted here, before the reward panel opens, so
// collecting only closes that panel.
void WeaponController::buyPackage(const arsenal::Package& package, bool isElite) {
    click();
    engine::Settings& s = settings();
    const int balance = s.getInt(keys::gold);
    if (balance < package.gold) {
        engine::setActive(goldPanel, true);
        return;
    }
    s.setInt(keys::gold, balance - package.gold);
    credit(s, keys::gernade, package.grenades);
    credit(s, keys::health, package.healthKits);
    // A weapon the player already has keeps the upgrades paid for it.
    for (int number : package.weapons)
        if (const arsenal::ShopWeapon* w = arsenal::shopWeapon(number); w && !arsenal::isOwned(s, number))
            arsenal::grantWeapon(s, *w);
    engine::setActive(fresher, !isElite);
    engine::setActive(elite, isElite);
    engine::setActive(rewardedPanel, true);
}

void WeaponController::FresherPackage() {
    buyPackage(arsenal::fresherPackage(), false);
}
void WeaponController::LuxuryPackage() {
    buyPackage(arsenal::luxuryPackage(), true);
}

void WeaponController::BigCollection() {
    playMenuClick(cam, bonusSound);
    engine::setActive(particles, true);
    startRoutine(BigBuy());
}

engine::Routine WeaponController::BigBuy() {
    co_await engine::WaitSeconds{1.0f};
    engine::setActive(rewardedPanel, false);
    engine::setActive(particles, false);
}

void WeaponController::equip(int number) {
    click();
    const arsenal::ShopWeapon* w = arsenal::shopWeapon(number);
    if (!w) return;
    const engine::Settings& s = settings();
    // The slot read depends on the kind being equipped, and its content decides the slot written
    // below. With 3 in primary and 7 in secondary, equipping 8 reads 7 and replaces it, while
    // equipping 2 reads 3 and replaces that.
    primaryNum = s.getInt(w->sniper() ? keys::SecondaryWeapon : keys::PrimaryWeapon);
    setEquipped(*w, true);
    for (const arsenal::ShopWeapon& other : arsenal::shopWeapons())
        if (other.sniper() == w->sniper() && other.number != number && arsenal::isOwned(s, other.number))
            setEquipped(other, false);
    // A rifle takes the primary slot unless a sniper rifle holds it; a sniper rifle takes
    // the secondary slot only when a sniper rifle is already there.
    settings().setInt(primaryNum > 5 ? keys::SecondaryWeapon : keys::PrimaryWeapon, number);
}

void WeaponController::openUpgrade(int number) {
    click();
    // Sniper rifles go under this key too, as 6 to 10. It is written before the panel opens, so
    // code that reads it on activation finds the new number.
    settings().setInt(keys::Rifle, number);
    engine::setActive(RupgradePanel, true);
    engine::setActive(weaponBuyPanel, false);
}

// This hides weaponUpgrade while openUpgrade shows RupgradePanel; both have to refer to one
// object, or Back would leave the opened panel up.
void WeaponController::OnBackUpgrade() {
    click();
    engine::setActive(weaponBuyPanel, true);
    engine::setActive(weaponUpgrade, false);
}

void WeaponController::OnBackBuy() {
    click();
    engine::Settings& s = settings();
    // A value of 1 sends Back to mission selection once: it is cleared straight away, so a later
    // Back leads to the main objects unless it is set again.
    if (s.getInt(keys::WeaponStore) == 1) {
        s.setInt(keys::WeaponStore, 0);
        engine::setActive(missionSelection, true);
        engine::setActive(weaponBuyPanel, false);
        return;
    }
    click();
    engine::setActive(weaponBuyPanel, false);
    engine::setActive(main1, true);
    engine::setActive(main2, true);
    engine::setActive(mainS, true);
}

void WeaponController::OnCashBuy() {
    click();
    engine::setActive(cashPanel, true);
}
void WeaponController::OnGoldBuy() {
    click();
    engine::setActive(goldPanel, true);
}
void WeaponController::OnEnergy() {
    click();
    engine::setActive(energyPanel, true);
}

void WeaponController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(rifleEquip))
        .field(ENGINE_NAMED(rifleEquiped))
        .field(ENGINE_NAMED(sniperEquip))
        .field(ENGINE_NAMED(sniperEquiped))
        .field(ENGINE_NAMED(rifleBuy))
        .field(ENGINE_NAMED(rifleUpgrade))
        .field(ENGINE_NAMED(sniperBuy))
        .field(ENGINE_NAMED(sniperUpgrade))
        .field(ENGINE_NAMED(rifles))
        .field(ENGINE_NAMED(snipers))
        .field(ENGINE_NAMED(packages))
        .field(ENGINE_NAMED(rifles2))
        .field(ENGINE_NAMED(sniper2))
        .field(ENGINE_NAMED(packages2))
        .field(ENGINE_NAMED(cashPanel))
        .field(ENGINE_NAMED(goldPanel))
        .field(ENGINE_NAMED(energyPanel))
        .field(ENGINE_NAMED(rewardedPanel))
        .field(ENGINE_NAMED(fresher))
        .field(ENGINE_NAMED(elite))
        .field(ENGINE_NAMED(particles))
        .field(ENGINE_NAMED(cash))
        .field(ENGINE_NAMED(gold))
        .field(ENGINE_NAMED(energyCount))
        .field(ENGINE_NAMED(grenadeCount))
        .field(ENGINE_NAMED(healthCount))
        .field(ENGINE_NAMED(weaponBuyPanel))
        .field(ENGINE_NAMED(RupgradePanel))
        .field(ENGINE_NAMED(weaponUpgrade))
        .field(ENGINE_NAMED(main1))
        .field(ENGINE_NAMED(main2))
        .field(ENGINE_NAMED(mainS))
        .field(ENGINE_NAMED(missionSelection))
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(primaryNum));
}

}  // namespace ridgeline
