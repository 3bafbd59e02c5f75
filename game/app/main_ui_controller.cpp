#include "game/app/main_ui_controller.h"

#include <algorithm>

#include "engine/base/clock.h"
#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/app/mission_controller.h"
#include "game/arsenal/weapon_data.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

void MainUIController::start() {
    levelNumber = settings().getInt(keys::LevelCount);
    startRoutine(waitEndOfFrame());
    if (WeaponData* store = weaponStoreInit.get()) store->storeSetup();
    // A battle left while paused, or from its end panel, had stopped game time.
    clock().setTimeScale(1.0f);
}

engine::Routine MainUIController::waitEndOfFrame() {
    co_await engine::EndOfFrame{};
}

void MainUIController::update() {
    const engine::Settings& s = settings();
    const int level = s.getInt(keys::LevelCount);
    const int last = level_data::levelCount();
    // One past the last level is stored after its next button: the briefing then replays it.
    const bool hasLevel = level >= 1 && level <= last + 1;
    engine::setActive(missionButton, hasLevel);
    if (hasLevel)
        presentation::setText(missionButtonLabel,
                              "BRIEFING: MISSION " + std::to_string(std::min(level, last)));

    int won = 0;
    for (int k = 1; k <= last; ++k)
        if (s.getInt(keys::level(k)) == 1) ++won;
    levelsWon = won;
    presentation::setText(campaignText, std::to_string(won) + " / " + std::to_string(last));
    if (auto* bar = campaignBar.get()) bar->fillAmount = static_cast<float>(won) / static_cast<float>(last);
}

void MainUIController::click() {
    playMenuClick(cam, clickSound);
}

void MainUIController::OnArsenal() {
    // Back from here goes to the main menu, whatever an earlier visit left behind.
    settings().setInt(keys::WeaponStore, 0);
    engine::setActive(backMain, false);
    engine::setActive(frontMain, false);
    engine::setActive(weaponBuy, true);
    if (WeaponData* store = weaponStoreInit.get()) store->OnPrimaryWeapons();  // clicks
}

void MainUIController::OnMission() {
    click();
    engine::setActive(backMain, false);
    engine::setActive(frontMain, false);
    Object* panel = missionPanel.get();
    if (!panel) return;
    panel->setActive(true);
    // Up to date from the first frame it shows, for the level stored now.
    if (auto* mission = panel->getComponent<MissionController>()) mission->missionSetup();
}

void MainUIController::OnShop() {
    click();
    // Back from here goes to the main menu, whatever an earlier visit left behind.
    settings().setInt(keys::WeaponStore, 0);
    engine::setActive(backMain, false);
    engine::setActive(frontMain, false);
    engine::setActive(weaponShop, true);
}
void MainUIController::OnSpinWheel() {
    click();
    engine::setActive(backMain, false);
    engine::setActive(frontMain, false);
    engine::setActive(spinWheelPanel, true);
}

void MainUIController::OnCloseSpinWheel() {
    click();
    engine::setActive(spinWheelPanel, false);
    engine::setActive(backMain, true);
    engine::setActive(frontMain, true);
}

void MainUIController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(weaponStoreInit))
        .field(ENGINE_NAMED(levelNumber))
        .field(ENGINE_NAMED(backMain))
        .field(ENGINE_NAMED(frontMain))
        .field(ENGINE_NAMED(weaponBuy))
        .field(ENGINE_NAMED(missionPanel))
        .field(ENGINE_NAMED(weaponShop))
        .field(ENGINE_NAMED(missionButton))
        .field(ENGINE_NAMED(missionButtonLabel))
        .field(ENGINE_NAMED(spinWheelPanel))
        .field(ENGINE_NAMED(campaignText))
        .field(ENGINE_NAMED(levelsWon))
        .field(ENGINE_NAMED(cam));
}

}  // namespace ridgeline
