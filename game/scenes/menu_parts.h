#pragma once
// The menu scene is put together screen by screen (menu_*.cpp); this is what the screens
// hand each other while it is built.
#include "engine/core/object.h"
#include "engine/core/scene.h"

class AdManager;
class LevelController;
class LoadingController;
class MainMenuUI;
class MainUIController;
class MissionController;
class UpdateGold;
class WeaponData;

namespace menu_ui {

struct MenuBuild {
    engine::Scene& scene;
    engine::Object& canvas;
    engine::Object* camera = nullptr;
    MainMenuUI* menu = nullptr;
    MainUIController* controller = nullptr;
    LevelController* levels = nullptr;
    UpdateGold* gold = nullptr;
    MissionController* mission = nullptr;
    WeaponData* arsenal = nullptr;
    LoadingController* loading = nullptr;

    engine::Object* mainPanel1 = nullptr;
    engine::Object* mainPanel2 = nullptr;
    engine::Object* levelPanel = nullptr;
    engine::Object* missionPanel = nullptr;
    engine::Object* arsenalPanel = nullptr;
    engine::Object* loadingPanel = nullptr;
    engine::Object* loadingScript = nullptr;
};

void buildBackground(MenuBuild& b);
void buildMainMenu(MenuBuild& b);  // both halves
void buildLevelMap(MenuBuild& b);
void buildBriefing(MenuBuild& b);
void buildArsenal(MenuBuild& b);
void buildDialogs(MenuBuild& b);  // coming soon, settings, quit
void buildLoadingScreen(MenuBuild& b);

}  // namespace menu_ui
