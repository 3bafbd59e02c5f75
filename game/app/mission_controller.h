#pragma once
// The mission briefing: the level in "LevelCount", its objective and reward, the gold
// balance and the equipped pair; from here the player changes weapons or starts.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"
#include "game/arsenal/weapon_catalogue.h"
#include "game/presentation/menu_navigation.h"

namespace ridgeline {

class MissionController : public engine::Component, public BriefingReturn {
public:
    engine::ObjectRef missionPanel;
    engine::ObjectRef loadingPanel;
    engine::ObjectRef LoadingCont;
    engine::ObjectRef levelPanel;
    engine::Ref<engine::ui::Text> gold;
    engine::Ref<engine::ui::Text> objective;
    engine::Ref<engine::ui::Text> missionNumber;
    engine::Ref<engine::ui::Text> goldReward;
    // One line under the objective: what makes this level's fight its own.
    engine::Ref<engine::ui::Text> briefing;
    std::vector<engine::ObjectRef> primaryWeapon;    // one picture per rifle, catalogue order
    std::vector<engine::ObjectRef> secondaryWeapon;  // one picture per secondary weapon
    int levelNumber = 0;
    std::string clickSound = "click";
    engine::ObjectRef cam;
    engine::ObjectRef weaponStore;  // the arsenal panel, carrying its ArsenalEntrance
    engine::ObjectRef weaponShop;   // the weapon shop's panel
    WeaponAbstract weapons;
    int primaryNumber = 0;
    int secondaryNumber = 0;
    // Names of the equipped pair under their pictures.
    engine::Ref<engine::ui::Text> primaryName;
    engine::Ref<engine::ui::Text> secondaryName;

    // Whoever opened the panel may have set it up already.
    void start() override {
        if (!setUpDone_) missionSetup();
    }
    void update() override;
    void describe(engine::Describer& d) override;

    // Reads the catalogue and redraws the panel. A catalogue that cannot be read ends it
    // with a logged error and leaves the panel as it was; returns whether it ran through.
    bool missionSetup();
    // Throws arsenal::CatalogueError.
    void LoadFile();

    void OnWeaponSelectionP();
    void OnWeaponSelectionS();
    // Opens the weapon shop; its way back returns here.
    void OnWeaponShop();
    void OnStart();
    void OnBack();

    void returnFromArsenal() override { missionSetup(); }

private:
    void click();
    void openArsenal(ArsenalTab tab);

    bool setUpDone_ = false;
};

}  // namespace ridgeline
