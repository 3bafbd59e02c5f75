#include "game/app/main_ui_controller.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/app/mission_controller.h"
#include "game/arsenal/weapon_data.h"
#include "game/presentation/menu_click.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

namespace {
void setText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (auto* p = t.get(); p && p->text != s) p->text = s;
}
}  // namespace

void MainUIController::start() {
    levelNumber = settings().getInt("LevelCount");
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
    const int level = s.getInt("LevelCount");
    // 61 is stored after the last level's next button: the briefing then replays level 60.
    const bool hasLevel = level >= 1 && level <= 61;
    engine::setActive(missionButton, hasLevel);
    if (hasLevel) setText(missionButtonLabel, "BRIEFING: MISSION " + std::to_string(std::min(level, 60)));

    int won = 0;
    for (int k = 1; k <= 60; ++k)
        if (s.getInt("level" + std::to_string(k)) == 1) ++won;
    levelsWon = won;
    setText(campaignText, std::to_string(won) + " / 60");
    if (auto* bar = campaignBar.get()) bar->fillAmount = static_cast<float>(won) / 60.0f;
}

void MainUIController::click() {
    playMenuClick(cam, clickSound);
}

void MainUIController::OnArsenal() {
    // Back from here goes to the main menu, whatever an earlier visit left behind.
    settings().setInt("WeaponStore", 0);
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

void MainUIController::comingSoon(const std::string& what) {
    click();
    setText(comingSoonText, what);
    engine::setActive(comingSoonPanel, true);
}

void MainUIController::OnShop() {
    comingSoon("The weapon shop opens in a coming update.");
}
void MainUIController::OnSpinWheel() {
    comingSoon("The spin wheel arrives in a coming update.");
}

void MainUIController::OnCloseComingSoon() {
    click();
    engine::setActive(comingSoonPanel, false);
}

void MainUIController::describe(engine::Describer& d) {
    d.field("weaponStoreInit", weaponStoreInit)
        .field("levelNumber", levelNumber)
        .field("backMain", backMain)
        .field("frontMain", frontMain)
        .field("weaponBuy", weaponBuy)
        .field("missionPanel", missionPanel)
        .field("missionButton", missionButton)
        .field("missionButtonLabel", missionButtonLabel)
        .field("comingSoonPanel", comingSoonPanel)
        .field("comingSoonText", comingSoonText)
        .field("campaignText", campaignText)
        .field("levelsWon", levelsWon)
        .field("cam", cam);
}

}  // namespace ridgeline
