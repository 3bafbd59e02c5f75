/*
 * Runs the arsenal: it holds the weapon catalogue in memory, shows it on two tabs and stores what
 * the player equips or buys. storeSetup loads the catalogue, fills the strips and selects the
 * first rifle; from then on weaponType and weaponNumber name the record that the handlers act on.
 * Equipping and buying both copy the whole catalogue, edit the selected record in place and write
 * the result out, and a failed write puts the copy back. A successful write is followed by a
 * reload that replaces the records, so a record pointer taken earlier must be looked up again.
 */
#include "game/arsenal/weapon_data.h"

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/arsenal/battle_weapon.h"
#include "game/arsenal/catalogue_store.h"
#include "game/arsenal/shop_screen_parts.h"
#include "game/arsenal/update_gold.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

namespace {

// Scene lists are checked: an entry that is missing or gone is skipped.
Object* item(const std::vector<ObjectRef>& list, std::size_t i) {
    // The index is checked before the access, so a list shorter than the strip gives nullptr and
    // not a read past its end.
    return i < list.size() ? list[i].get() : nullptr;
}
engine::ui::Text* item(const std::vector<engine::Ref<engine::ui::Text>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
// update() comes through here again and again with mostly the same values, so the text is assigned
// only when it differs. A null target is skipped.
void setText(engine::ui::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

// ---- load and save ---------------------------------------------------------------------

void WeaponData::LoadFile() {
    // load() must return a whole catalogue before the assignment happens, so a throw leaves
    // `weapons` as it was. After a success, treat pointers into the old lists as invalid.
    weapons = arsenal::CatalogueStore(*this).load();
}

void WeaponData::SaveFile() {
    arsenal::CatalogueStore(*this).save(weapons);
}

// The load comes first because the strips and the detail area are drawn from `weapons`. When it
// fails, setUpDone_ is not set, so start() tries again unless an earlier set-up got through.
bool WeaponData::storeSetup() {
    try {
        LoadFile();
    } catch (const std::exception& e) {
        engine::log().error(std::string("weapon catalogue: ") + e.what());
        return false;
    }
    UpdateWeaponStore();
    // Selects the record but does not switch tabs, which is TurnWeaponType's work. The screen
    // builder therefore has to leave the primary tab showing.
    chooseWeapon(1, 0, false);  // the selection starts on the first primary weapon, silently
    setUpDone_ = true;
    return true;
}

// The caller takes `before` ahead of its edit, since `weapons` already holds the change here. Only
// a failed save is undone; once the save is through, a failed reload still counts as success and
// returns true.
bool WeaponData::commit(const WeaponAbstract& before) {
    try {
        SaveFile();
    } catch (const std::exception& e) {
        weapons = before;
        engine::log().error(std::string("weapon catalogue not saved: ") + e.what());
        return false;
    }
    try {
        LoadFile();
    } catch (const std::exception& e) {
        // The file holds what memory holds: keep it.
        engine::log().error(std::string("weapon catalogue not reloaded: ") + e.what());
    }
    return true;
}

// ---- screen ----------------------------------------------------------------------------

void WeaponData::click() {
    playMenuClick(cam, clickSound);
}

// The pointer leads into the catalogue passed in and lasts only as long as its lists do. Types
// other than 1 and 2 have no list, and callers must handle the nullptr.
std::vector<Weapons>* WeaponData::tabList(WeaponAbstract& catalogue, int type) const {
    if (type == 1) return &catalogue.weapons.rifleWeapons;
    if (type == 2) return &catalogue.weapons.shotWeapons;
    return nullptr;
}

Weapons* WeaponData::selectedRecord() {
    auto* list = tabList(weapons, weaponType);
    // weaponNumber counts from 1 and the list from 0, so weapon 3 is index 2. A number of 0 would
    // wrap to a huge index here; the test below turns it into nullptr before the list is touched.
    const std::size_t index = static_cast<std::size_t>(weaponNumber - 1);
    if (!list || weaponNumber < 1 || index >= list->size()) return nullptr;
    return &(*list)[index];
}

void WeaponData::update() {
    const int gold = settings().getInt(keys::gold);
    setText(goldCount.get(), std::to_string(gold));
    // BUY with too little gold does nothing at all, so it must not look like an offer.
    if (Object* o = buy.get())
        if (auto* button = o->getComponent<engine::ui::Button>()) {
            // Gold equal to the price is enough, the same rule as in OnBuyWeapon: at a price of
            // 500, 500 gold makes the button available and 499 does not. Without a record it is
            // unavailable.
            const Weapons* record = selectedRecord();
            arsenal::showAvailable(*button, record && gold >= record->price, style::ButtonKind::Accent);
        }
}

// Refreshes the gold and the strips only. The detail area keeps what chooseWeapon last put there,
// so a handler that changes the selected record must update its price and buttons too.
void WeaponData::UpdateWeaponStore() {
    setText(goldCount.get(), std::to_string(settings().getInt(keys::gold)));
    InitBottom();
}

void WeaponData::InitBottom() {
    auto fill = [](const std::vector<Weapons>& list, const std::vector<engine::Ref<engine::ui::Text>>& names,
                   const std::vector<engine::Ref<engine::ui::Text>>& power,
                   const std::vector<ObjectRef>& owned, const std::vector<ObjectRef>& locked,
                   const std::vector<ObjectRef>& equipedMarks) {
        // The strip has three cards. A longer list shows its first three records, and a shorter
        // one leaves the remaining cards as they were.
        for (std::size_t i = 0; i < 3 && i < list.size(); ++i) {
            const Weapons& w = list[i];
            setText(item(names, i), w.Name.value_or(""));
            setText(item(power, i), std::to_string(w.maxPower));
            if (w.buy) {
                engine::setActive(item(owned, i), true);
                engine::setActive(item(locked, i), false);
            } else {
                engine::setActive(item(locked, i), true);
            }
            engine::setActive(item(equipedMarks, i), w.equiped);
        }
    };
    fill(weapons.weapons.rifleWeapons, rifleNames, riflePower, rifleOwned, rifleLocked, rifleEquiped);
    fill(weapons.weapons.shotWeapons, shotGunNames, shotGunPower, shotGunOwned, shotGunLocked,
         shotGunEquiped);
}

void WeaponData::TurnWeaponType(int type) {
    // Types 3 and 4 pass with both flags false: both tabs take their normal look, and both model
    // groups and strips are hidden.
    if (type < 1 || type > 4) return;
    const bool primary = type == 1, secondary = type == 2;
    engine::setActive(primaryButton, !primary);
    engine::setActive(primaryButtonP, primary);
    engine::setActive(secondaryButton, !secondary);
    engine::setActive(secondaryButtonP, secondary);
    engine::setActive(weaponModelsP, primary);
    engine::setActive(weaponModelsSe, secondary);
    engine::setActive(primaryBottom, primary);
    engine::setActive(secondaryBottom, secondary);
}

// `number` counts from 1, so 2 shows the model and highlight at index 1 and hides the others. Each
// list is walked to its own length, as the two need not match.
void WeaponData::RifleNumber(int number) {
    for (std::size_t i = 0; i < riflesModel.size(); ++i)
        engine::setActive(riflesModel[i], static_cast<int>(i) + 1 == number);
    for (std::size_t i = 0; i < rifleHightLight.size(); ++i)
        engine::setActive(rifleHightLight[i], static_cast<int>(i) + 1 == number);
}

void WeaponData::ShotGunNumber(int number) {
    for (std::size_t i = 0; i < ShotGunModels.size(); ++i)
        engine::setActive(ShotGunModels[i], static_cast<int>(i) + 1 == number);
    for (std::size_t i = 0; i < shotGunHighLight.size(); ++i)
        engine::setActive(shotGunHighLight[i], static_cast<int>(i) + 1 == number);
}

// `index` counts from 0, unlike weaponNumber. The click sounds before the range check, so a press
// that finds no weapon is still heard, while the shown weapon and the selection stay as they were.
void WeaponData::chooseWeapon(int type, int index, bool withClick) {
    if (withClick) click();
    auto* list = tabList(weapons, type);
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        engine::log().warning("weapon catalogue: no weapon " + std::to_string(index + 1) + " in list " +
                              std::to_string(type));
        return;
    }
    const Weapons& w = (*list)[static_cast<std::size_t>(index)];
    setText(gunName.get(), w.Name.value_or(""));
    setText(gunPrice.get(), std::to_string(w.price));
    setText(gunStats.get(),
            arsenal::battleStatsText(
                type == 1 ? arsenal::CatalogueList::Primary : arsenal::CatalogueList::Secondary, index, w));
    // One of the three controls is left showing: buy when not owned, the equipped mark when owned
    // and in use, equip when owned and not in use.
    if (w.buy) {
        engine::setActive(buy, false);
        engine::setActive(equiped, w.equiped);
        engine::setActive(equip, !w.equiped);
    } else {
        // Never leave the equip button up for a weapon that is not owned.
        engine::setActive(buy, true);
        engine::setActive(equip, false);
        engine::setActive(equiped, false);
    }
    if (type == 1)
        RifleNumber(index + 1);
    else
        ShotGunNumber(index + 1);
    // Stored only after the checks above have passed, so the handlers keep a valid selection.
    // Index 2 on the secondary tab becomes number 3 of type 2.
    weaponNumber = index + 1;
    weaponType = type;
}

void WeaponData::OnPrimaryWeapons() {
    click();
    // Switches the tab's parts first, then selects its first weapon. Without that selection, buy
    // and equip would still act on the record chosen on the other tab.
    TurnWeaponType(1);
    engine::setActive(weaponsMain, true);
    chooseWeapon(1, 0, false);  // one press, one click
}

void WeaponData::OnSecondaryWeapons() {
    click();
    TurnWeaponType(2);
    engine::setActive(weaponsMain, true);
    chooseWeapon(2, 0, false);
}

void WeaponData::OnEquip() {
    click();
    Weapons* record = selectedRecord();
    if (!record) return;
    // Must be copied before the flag changes, or commit would have nothing to go back to.
    const WeaponAbstract before = weapons;
    record->equiped = true;
    OnResetEquip();
    if (!commit(before)) {
        // OnResetEquip has already switched the buttons to equipped. Choosing the same weapon
        // again redraws them from the restored record.
        chooseWeapon(weaponType, weaponNumber - 1, false);
        return;
    }
    UpdateWeaponStore();
}

// Clears the flag on the list's other records and switches the buttons, but does not set the
// selected record's own flag; OnEquip does that first. With weapon 2 of 3 selected, indexes 0 and
// 2 are cleared. The other tab's list is not touched, so each tab keeps its own equipped weapon.
void WeaponData::OnResetEquip() {
    auto* list = tabList(weapons, weaponType);
    if (!list) return;
    // Over every record of the list, so no second equipped weapon can hide beyond the
    // screen's three.
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (static_cast<int>(i) == weaponNumber - 1) {
            engine::setActive(equip, false);
            engine::setActive(equiped, true);
        } else {
            (*list)[i].equiped = false;
        }
    }
}

void WeaponData::OnBuyWeapon() {
    click();
    Weapons* record = selectedRecord();
    if (!record) return;
    // Remembered for OnYesPermission, which charges this amount and checks the gold against it
    // again.
    weaponPrice = record->price;
    if (settings().getInt(keys::gold) < weaponPrice) return;
    setText(permissionText.get(), "Want to unlock weapon by " + std::to_string(weaponPrice) + " Gold");
    engine::setActive(permissionPanel, true);
}

void WeaponData::OnNoPermission() {
    click();
    engine::setActive(permissionPanel, false);
}

void WeaponData::OnYesPermission() {
    click();
    engine::setActive(permissionPanel, false);
    Weapons* record = selectedRecord();
    const int gold = settings().getInt(keys::gold);
    // Gold is only taken for a weapon that is then owned, and never below zero.
    if (!record || gold < weaponPrice) return;
    const WeaponAbstract before = weapons;
    // An owned weapon costs 0 from here on, and that is what the detail area then shows. The
    // amount to charge comes from weaponPrice, which this edit leaves alone.
    record->price = 0;
    record->buy = true;
    // The gold and the file change together or not at all, even if the game is killed.
    if (!arsenal::CatalogueStore(*this).purchase(weapons, weaponType,
                                                 static_cast<std::size_t>(weaponNumber - 1), weaponPrice)) {
        weapons = before;
        // Goes by number and not through `record`, because the assignment above has replaced the
        // catalogue it pointed into.
        chooseWeapon(weaponType, weaponNumber - 1, false);
        return;
    }
    try {
        LoadFile();
    } catch (const std::exception& e) {
        // The file holds what memory holds: keep it.
        engine::log().error(std::string("weapon catalogue not reloaded: ") + e.what());
    }
    if (UpdateGold* u = updater.get()) u->UpdatingGold();
    UpdateWeaponStore();
    // UpdateWeaponStore does not reach the detail area, so the buy button is swapped for equip
    // here. A weapon just bought is not equipped until the player presses that.
    WeaponStateUpdation();
    // The reload replaced the records: look the weapon up again for the price it now has.
    if (const Weapons* owned = selectedRecord()) setText(gunPrice.get(), std::to_string(owned->price));
}

void WeaponData::openOnTab(ArsenalTab tab) {
    // Runs before the tab handler because it ends by selecting the first rifle; the other way
    // round it would overwrite a secondary choice.
    storeSetup();
    if (tab == ArsenalTab::Primary)
        OnPrimaryWeapons();
    else
        OnSecondaryWeapons();
}

void WeaponData::WeaponStateUpdation() {
    engine::setActive(equip, true);
    engine::setActive(equiped, false);
    engine::setActive(buy, false);
}

void WeaponData::OnBack() {
    click();
    if (settings().getInt(keys::WeaponStore) == 1) {
        // Cleared on the way out, so that a later return leads to the main menu unless the setting
        // is made 1 again.
        settings().setInt(keys::WeaponStore, 0);
        engine::setActive(weaponBuy, false);
        engine::setActive(missionSelection, true);
        if (Object* o = missionSelection.get())
            if (auto* briefing = o->getComponent<BriefingReturn>()) briefing->returnFromArsenal();
        return;
    }
    engine::setActive(backMain, true);
    engine::setActive(frontMain, true);
    engine::setActive(weaponBuy, false);
}

void WeaponData::describe(engine::Describer& d) {
    // The catalogue is read back from the file after every change, so these are the file's.
    auto equipedNumber = [](const std::vector<Weapons>& list) {
        // 0 means that none is equipped. With several equipped the last one wins, so the count
        // below is reported as well: weapons 2 and 3 both equipped give number 3 and count 2.
        int n = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].equiped) n = static_cast<int>(i) + 1;
        return n;
    };
    auto equipedCount = [](const std::vector<Weapons>& list) {
        int n = 0;
        for (const Weapons& w : list) n += w.equiped ? 1 : 0;
        return n;
    };
    d.field(ENGINE_NAMED(weaponNumber))
        .field(ENGINE_NAMED(weaponType))
        .field(ENGINE_NAMED(weaponPrice))
        .field("equipedRifle", equipedNumber(weapons.weapons.rifleWeapons))
        .field("equipedShotGun", equipedNumber(weapons.weapons.shotWeapons))
        .field("equipedRifles", equipedCount(weapons.weapons.rifleWeapons))
        .field("equipedShotGuns", equipedCount(weapons.weapons.shotWeapons))
        .field(ENGINE_NAMED(updater))
        .field(ENGINE_NAMED(primaryButton))
        .field(ENGINE_NAMED(primaryButtonP))
        .field(ENGINE_NAMED(secondaryButton))
        .field(ENGINE_NAMED(secondaryButtonP))
        .field(ENGINE_NAMED(weaponModelsP))
        .field(ENGINE_NAMED(weaponModelsSe))
        .field(ENGINE_NAMED(riflesModel))
        .field(ENGINE_NAMED(ShotGunModels))
        .field(ENGINE_NAMED(rifleHightLight))
        .field(ENGINE_NAMED(shotGunHighLight))
        .field(ENGINE_NAMED(primaryBottom))
        .field(ENGINE_NAMED(secondaryBottom))
        .field(ENGINE_NAMED(rifleNames))
        .field(ENGINE_NAMED(shotGunNames))
        .field(ENGINE_NAMED(riflePower))
        .field(ENGINE_NAMED(shotGunPower))
        .field(ENGINE_NAMED(rifleOwned))
        .field(ENGINE_NAMED(shotGunOwned))
        .field(ENGINE_NAMED(rifleLocked))
        .field(ENGINE_NAMED(shotGunLocked))
        .field(ENGINE_NAMED(rifleEquiped))
        .field(ENGINE_NAMED(shotGunEquiped))
        .field(ENGINE_NAMED(gunName))
        .field(ENGINE_NAMED(gunPrice))
        .field(ENGINE_NAMED(gunStats))
        .field(ENGINE_NAMED(buy))
        .field(ENGINE_NAMED(equip))
        .field(ENGINE_NAMED(equiped))
        .field(ENGINE_NAMED(weaponsMain))
        .field(ENGINE_NAMED(permissionPanel))
        .field(ENGINE_NAMED(permissionText))
        .field(ENGINE_NAMED(goldCount))
        .field(ENGINE_NAMED(weaponBuy))
        .field(ENGINE_NAMED(backMain))
        .field(ENGINE_NAMED(frontMain))
        .field(ENGINE_NAMED(missionSelection))
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(clickSound));
}

}  // namespace ridgeline
