#pragma once
// The main menu's companion: restores normal game speed when the menu starts, loads the
// catalogue, and runs the menu's entries to the arsenal, the briefing, the shop and the
// spin wheel, and the campaign progress card.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class WeaponData;

class MainUIController : public engine::Component {
public:
    engine::Ref<WeaponData> weaponStoreInit;
    int levelNumber = 0;

    engine::ObjectRef backMain, frontMain;  // the two halves of the main menu
    engine::ObjectRef weaponBuy;            // the arsenal panel
    engine::ObjectRef missionPanel;         // the briefing panel
    engine::ObjectRef weaponShop;           // the weapon shop panel
    engine::ObjectRef missionButton;        // shown while "LevelCount" holds a level
    engine::Ref<engine::ui::Text> missionButtonLabel;
    engine::ObjectRef spinWheelPanel;
    engine::Ref<engine::ui::Text> campaignText;
    engine::Ref<engine::ui::Image> campaignBar;
    engine::ObjectRef cam;
    std::string clickSound = "click";
    int levelsWon = 0;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    // Opens the arsenal on its primary tab; its back button returns to the main menu.
    void OnArsenal();
    // Opens the briefing of the level in "LevelCount".
    void OnMission();
    // Opens the weapon shop; its back button returns to the main menu.
    void OnShop();
    // Opens the spin wheel; its back button returns to the main menu.
    void OnSpinWheel();
    void OnCloseSpinWheel();

private:
    engine::Routine waitEndOfFrame();
    void click();
};

}  // namespace ridgeline
