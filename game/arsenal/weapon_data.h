#pragma once
// The arsenal screen and the owner of the weapon catalogue: loads "Weapons.xml" (creating it
// from the built-in text "Weapon" on the first run), saves it, and sells and equips weapons.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/arsenal/weapon_catalogue.h"
#include "game/presentation/menu_navigation.h"

namespace ridgeline {

class UpdateGold;

class WeaponData : public engine::Component, public ArsenalEntrance {
public:
    int weaponNumber = 1;  // the selected weapon, 1 to 3
    int weaponType = 1;    // 1 primary tab, 2 secondary tab
    int weaponPrice = 0;   // the price offered on the confirmation panel
    WeaponAbstract weapons;
    engine::Ref<UpdateGold> updater;

    // Tabs: the normal look is the button, the pressed look shows the chosen tab.
    engine::ObjectRef primaryButton, primaryButtonP, secondaryButton, secondaryButtonP;
    engine::ObjectRef weaponModelsP, weaponModelsSe;
    std::vector<engine::ObjectRef> riflesModel, ShotGunModels;
    std::vector<engine::ObjectRef> rifleHightLight, shotGunHighLight;
    engine::ObjectRef primaryBottom, secondaryBottom;
    std::vector<engine::Ref<engine::ui::Text>> rifleNames, shotGunNames;
    std::vector<engine::Ref<engine::ui::Text>> riflePower, shotGunPower;
    std::vector<engine::ObjectRef> rifleOwned, shotGunOwned;
    std::vector<engine::ObjectRef> rifleLocked, shotGunLocked;
    std::vector<engine::ObjectRef> rifleEquiped, shotGunEquiped;
    engine::Ref<engine::ui::Text> gunName, gunPrice;
    // Our own: what the chosen weapon does in battle, from the same set-up the battle arms it with.
    engine::Ref<engine::ui::Text> gunStats;
    engine::ObjectRef buy, equip, equiped;
    engine::ObjectRef weaponsMain;
    engine::ObjectRef permissionPanel;
    engine::Ref<engine::ui::Text> permissionText;
    engine::Ref<engine::ui::Text> goldCount;
    engine::ObjectRef weaponBuy, backMain, frontMain, missionSelection;
    engine::ObjectRef cam;
    std::string clickSound = "click";

    // The menu's start has normally set the screen up already; doing it again when the
    // panel first opens would undo the tab the briefing just chose.
    void start() override {
        if (!setUpDone_) storeSetup();
    }
    void update() override;
    void describe(engine::Describer& d) override;

    // The set-up others run too (menu start, briefing): LoadFile, UpdateWeaponStore,
    // OnRifle1. A catalogue that cannot be loaded ends it with a logged error; returns
    // whether it ran to the end.
    bool storeSetup();

    // Throw arsenal::CatalogueError; the catalogue in memory is then unchanged.
    void LoadFile();
    void SaveFile();

    void UpdateWeaponStore();
    void InitBottom();
    void TurnWeaponType(int type);
    void RifleNumber(int number);
    void ShotGunNumber(int number);

    void OnRifle1() { chooseWeapon(1, 0); }
    void OnRifle2() { chooseWeapon(1, 1); }
    void OnRifle3() { chooseWeapon(1, 2); }
    void OnShotGun1() { chooseWeapon(2, 0); }
    void OnShotGun2() { chooseWeapon(2, 1); }
    void OnShotGun3() { chooseWeapon(2, 2); }
    void OnPrimaryWeapons();
    void OnSecondaryWeapons();
    void OnEquip();
    void OnResetEquip();
    void OnBuyWeapon();
    void OnNoPermission();
    void OnYesPermission();
    void WeaponStateUpdation();
    void OnBack();

    int ActiveWeaponType() const { return weaponType; }
    int ActiveWeaponNumber() const { return weaponNumber; }

    // From the briefing: set up afresh, then the tab's switch (which plays the click).
    void openOnTab(ArsenalTab tab) override;

private:
    void click();
    // Shows record `index` of a tab in the detail area and selects its model.
    void chooseWeapon(int type, int index, bool withClick = true);
    Weapons* selectedRecord();
    // Saves the changed catalogue and reads it back; when the save fails the catalogue in
    // memory returns to `before` and false is returned.
    bool commit(const WeaponAbstract& before);
    // The list of a tab (1 or 2), or nullptr.
    std::vector<Weapons>* tabList(WeaponAbstract& catalogue, int type) const;

    bool setUpDone_ = false;
};

}  // namespace ridgeline
