#include "game/scenes/menu_scene.h"

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/style.h"
#include "game/app/ad_manager.h"
#include "game/app/level_controller.h"
#include "game/app/loading_controller.h"
#include "game/app/main_menu_ui.h"
#include "game/app/main_ui_controller.h"
#include "game/app/menu_screens.h"
#include "game/app/mission_controller.h"
#include "game/arsenal/update_gold.h"
#include "game/arsenal/weapon_data.h"
#include "game/arsenal/weapon_data_screen.h"

using namespace engine;

namespace ridgeline {

// Scene 1: the main menu and every panel reached from it, switched on and off in one scene.
void buildMenuScene(Scene& scene) {
    scene.createObject("AdManager").addComponent<AdManager>();

    Object& camera = scene.createObject("MenuCamera");
    camera.setTag("MainCamera");
    auto& view = camera.addComponent<render::Camera>();
    view.clearMode = render::ClearMode::SolidColor;
    view.backgroundColor = ui::style::palette::slate;
    camera.addComponent<AudioSource>();  // the menu's clicks

    Object& music = scene.createObject("BackgroundMusic");
    auto& tune = music.addComponent<AudioSource>();
    tune.clip = "music_menu";
    tune.loop = true;
    tune.playOnEnable = true;
    tune.volume = 0.6f;

    Object& controllers = scene.createObject("MenuControllers");
    auto& menu = controllers.addComponent<MainMenuUI>();
    auto& controller = controllers.addComponent<MainUIController>();
    auto& levels = controllers.addComponent<LevelController>();
    auto& gold = controllers.addComponent<UpdateGold>();

    ui::Canvas& canvas = ui::style::canvas(scene, "MenuCanvas");
    menu_ui::MenuBuild b{scene, canvas.object()};
    b.camera = &camera;
    b.menu = &menu;
    b.controller = &controller;
    b.levels = &levels;
    b.gold = &gold;

    menu_ui::buildBackground(b);
    menu_ui::buildMainMenu(b);
    menu_ui::buildLevelMap(b);
    menu_ui::buildBriefing(b);
    WeaponData& arsenal = buildArsenalScreen(scene, canvas.object(), gold);
    Object* arsenalPanel = &arsenal.object();
    menu_ui::buildDialogs(b);
    menu_ui::buildLoadingScreen(b);

    // Who shows what, across screens.
    menu.MainPanel1 = b.mainPanel1;
    menu.MainPanel2 = b.mainPanel2;
    menu.LevelPanel = b.levelPanel;
    menu.cam = &camera;
    menu.backGroundMusic = &music;
    menu.weaponStore = &arsenal;

    controller.weaponStoreInit = &arsenal;
    controller.backMain = b.mainPanel1;
    controller.frontMain = b.mainPanel2;
    controller.weaponBuy = arsenalPanel;
    controller.missionPanel = b.missionPanel;
    controller.cam = &camera;

    levels.backMain = b.mainPanel1;
    levels.frontMain = b.mainPanel2;
    levels.levelMain = b.levelPanel;
    levels.loadingPanel = b.loadingPanel;
    levels.loadingScript = b.loadingScript;
    levels.cam = &camera;

    MissionController& mission = *b.mission;
    mission.missionPanel = b.missionPanel;
    mission.loadingPanel = b.loadingPanel;
    mission.LoadingCont = b.loadingScript;
    mission.levelPanel = b.levelPanel;
    mission.weaponStore = arsenalPanel;
    mission.cam = &camera;

    arsenal.updater = &gold;
    arsenal.weaponBuy = arsenalPanel;
    arsenal.backMain = b.mainPanel1;
    arsenal.frontMain = b.mainPanel2;
    arsenal.missionSelection = b.missionPanel;
    arsenal.cam = &camera;
}

}  // namespace ridgeline
