#include "game/scenes/scene_list.h"

#include "game/data/weapon_text.h"
#include "game/scenes/battle_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/splash_scene.h"

std::vector<engine::SceneEntry> gameScenes() {
    return {
        {"Splash", buildSplashScene},
        {"Menu", buildMenuScene},
        {"Battle", buildBattleScene},
    };
}

void registerGameResources(engine::Resources& resources) {
    resources.registerText("Weapon", std::string(builtInWeaponText()));
}
