/*
 * Lists the game's scenes as pairs of name and builder function, and registers the text and object
 * templates those scenes load.
 */
#include "game/scenes/scene_list.h"

#include "game/combat/gun_fire.h"
#include "game/data/weapon_text.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/gore_demo_scenes.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/showcase_scene.h"
#include "game/scenes/splash_scene.h"
#include "game/scenes/test_range_scene.h"
#include "kits/gore/gore_character.h"

namespace ridgeline {

// Position matters for the first three entries, so new scenes belong after them. "Menu" is the
// game's own menu, while "MainMenu" is the hub of the gore demonstrations; mixing them up opens
// the wrong scene.
std::vector<engine::SceneEntry> gameScenes() {
    return {
        {"Splash", buildSplashScene},
        {"Menu", buildMenuScene},
        {"Battle", buildBattleScene},
        {"Showcase", [](engine::Scene& s) { buildShowcaseScene(s); }},
        {"TestRange", buildTestRangeScene},
        // The gore demonstrations and their hub.
        {"MainMenu", buildDemoHubScene},
        {"MineLevel", buildMineLevelScene},
        {"ShootingRange", buildShootingRangeScene},
        {"Healing", buildHealingScene},
        {"Dissolve", buildDissolveScene},
    };
}

void registerGameResources(engine::Resources& resources) {
    // The built-in text is copied into a string, and "Weapon" is the key that loaders must use.
    resources.registerText("Weapon", std::string(builtInWeaponText()));
    combat::registerBulletTemplate(resources);
    gore::registerGoreTemplates(resources);
}

}  // namespace ridgeline
