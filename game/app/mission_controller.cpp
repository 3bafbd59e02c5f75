/*
 * Fills the briefing panel with the equipped weapons, the gold and the stored level's mission, and
 * leads on to the arsenal, the shop, the level panel or the loading screen. missionSetup() does
 * the filling, and the main menu's briefing entry calls it right after activating the panel; later
 * frames refresh just the gold. The level and the gold are read from the settings, the weapons
 * from the catalogue. The ways to the arsenal and the shop store WeaponStore as 1, where the main
 * menu's own entries store 0.
 */
#include "game/app/mission_controller.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/settings/settings.h"
#include "game/arsenal/catalogue_store.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"
#include "game/presentation/menu_widgets.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

namespace {

// The position of the last equipped record, or `current` when none is equipped.
int equipedIndex(const std::vector<Weapons>& list, int current) {
    // The loop does not stop at a match, so a later one wins: with records 1 and 2 both equipped
    // the result is 2.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].equiped) current = static_cast<int>(i);
    return current;
}

// Shows the picture of the equipped weapon only; an index the scene has no picture for is
// reported and shows nothing.
void showPicture(const std::vector<ObjectRef>& pictures, int index, const char* list) {
    // Warns without returning: the loop below then matches no picture and hides them all, so no
    // earlier weapon stays on show.
    if (index < 0 || static_cast<std::size_t>(index) >= pictures.size())
        engine::log().warning(std::string("mission briefing: no ") + list + " picture " +
                              std::to_string(index));
    for (std::size_t i = 0; i < pictures.size(); ++i)
        engine::setActive(pictures[i], static_cast<int>(i) == index);
}

// A bad index or a record without a name gives an empty text, which clears the name shown before.
std::string nameAt(const std::vector<Weapons>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return "";
    return list[static_cast<std::size_t>(index)].Name.value_or("");
}

}  // namespace

void MissionController::LoadFile() {
    weapons = arsenal::CatalogueStore(*this).read();
}

// Can be called again whenever the panel opens. A catalogue that cannot be read is logged and
// returns false before any text or picture changes.
bool MissionController::missionSetup() {
    try {
        LoadFile();
    } catch (const std::exception& e) {
        engine::log().error(std::string("mission briefing: ") + e.what());
        return false;
    }
    // The previous number is passed in as the fallback, so with nothing equipped the last shown
    // weapon stays selected.
    primaryNumber = equipedIndex(weapons.weapons.rifleWeapons, primaryNumber);
    secondaryNumber = equipedIndex(weapons.weapons.shotWeapons, secondaryNumber);
    showPicture(primaryWeapon, primaryNumber, "primary");
    showPicture(secondaryWeapon, secondaryNumber, "secondary");
    presentation::setText(primaryName, nameAt(weapons.weapons.rifleWeapons, primaryNumber));
    presentation::setText(secondaryName, nameAt(weapons.weapons.shotWeapons, secondaryNumber));

    cam = scene().findObjectWithTag("MainCamera");
    presentation::setText(gold, std::to_string(settings().getInt(keys::gold)));

    levelNumber = settings().getInt(keys::LevelCount);
    // Every level has its own title, objective (with its enemy count) and reward. After the
    // last level "LevelCount" is one past it and the start replays the last: brief that one.
    const int briefed = std::min(levelNumber, level_data::levelCount());
    // With 60 levels, a stored 61 briefs mission 60, while a stored 0 gives no level and leaves
    // the mission texts as they were. Setup still counts as done in that case.
    if (const auto* level = briefed >= 1 ? level_data::campaign().level(briefed) : nullptr) {
        presentation::setText(missionNumber, "Mission " + std::to_string(briefed));
        // A level without an objective keeps the text already on the panel.
        if (!level->objective.empty()) presentation::setText(objective, level->objective);
        presentation::setText(goldReward, std::to_string(level_data::rewardFor(briefed)));
        presentation::setText(briefing, level->briefing);
    }
    setUpDone_ = true;
    return true;
}

void MissionController::update() {
    // Read again every frame, so a changed balance shows without another missionSetup().
    presentation::setText(gold, std::to_string(settings().getInt(keys::gold)));
}

void MissionController::click() {
    // Covers a press before missionSetup() has found the camera, for instance after a failed
    // catalogue read.
    if (!cam) cam = scene().findObjectWithTag("MainCamera");
    playMenuClick(cam, clickSound);
}

// The arsenal object is activated before its tab is opened. Without an ArsenalEntrance on it, the
// panel still changes but no tab is chosen and no click is played from here.
void MissionController::openArsenal(ArsenalTab tab) {
    settings().setInt(keys::WeaponStore, 1);
    engine::setActive(missionPanel, false);
    engine::setActive(weaponStore, true);
    Object* store = weaponStore.get();
    // The arsenal's tab switch plays the click.
    if (auto* arsenal = store ? store->getComponent<ArsenalEntrance>() : nullptr) arsenal->openOnTab(tab);
}

void MissionController::OnWeaponSelectionP() {
    openArsenal(ArsenalTab::Primary);
}
void MissionController::OnWeaponSelectionS() {
    openArsenal(ArsenalTab::Secondary);
}

void MissionController::OnWeaponShop() {
    click();
    settings().setInt(keys::WeaponStore, 1);
    engine::setActive(missionPanel, false);
    engine::setActive(weaponShop, true);
}

void MissionController::OnStart() {
    click();
    // After the last level "LevelCount" holds one past it, which no battle sets up: replay
    // the last level.
    const int last = level_data::levelCount();
    // Must come before the loading objects are activated, so that they start with a level that
    // exists: 61 of 60 is stored as 60.
    if (settings().getInt(keys::LevelCount) > last) settings().setInt(keys::LevelCount, last);
    engine::setActive(missionPanel, false);
    engine::setActive(loadingPanel, true);
    engine::setActive(LoadingCont, true);
}

// Leads to the level panel, even when the briefing was opened from the main menu.
void MissionController::OnBack() {
    click();
    engine::setActive(levelPanel, true);
    engine::setActive(missionPanel, false);
}

void MissionController::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(missionPanel))
        .field(ENGINE_NAMED(loadingPanel))
        .field(ENGINE_NAMED(weaponShop))
        .field(ENGINE_NAMED(LoadingCont))
        .field(ENGINE_NAMED(levelPanel))
        .field(ENGINE_NAMED(gold))
        .field(ENGINE_NAMED(objective))
        .field(ENGINE_NAMED(briefing))
        .field(ENGINE_NAMED(missionNumber))
        .field(ENGINE_NAMED(goldReward))
        .field(ENGINE_NAMED(primaryWeapon))
        .field(ENGINE_NAMED(secondaryWeapon))
        .field(ENGINE_NAMED(levelNumber))
        .field(ENGINE_NAMED(clickSound))
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(weaponStore))
        .field(ENGINE_NAMED(primaryNumber))
        .field(ENGINE_NAMED(secondaryNumber))
        .field(ENGINE_NAMED(primaryName))
        .field(ENGINE_NAMED(secondaryName));
}

}  // namespace ridgeline
