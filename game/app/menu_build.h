#pragma once
// The menu scene is put together screen by screen (the *_screen.cpp files beside each
// controller); this is what the app's screens hand each other while it is built. The
// arsenal is built on its own (game/arsenal/weapon_data_screen.h).
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace ridgeline {

class LevelController;
class LoadingController;
class MainMenuUI;
class MainUIController;
class MissionController;
class UpdateGold;

namespace app {

struct MenuBuild {
    engine::Scene& scene;
    engine::Object& canvas;
    engine::Object* camera = nullptr;
    MainMenuUI* menu = nullptr;
    MainUIController* controller = nullptr;
    LevelController* levels = nullptr;
    UpdateGold* gold = nullptr;
    MissionController* mission = nullptr;
    LoadingController* loading = nullptr;

    engine::Object* mainPanel1 = nullptr;
    engine::Object* mainPanel2 = nullptr;
    engine::Object* levelPanel = nullptr;
    engine::Object* missionPanel = nullptr;
    engine::Object* loadingPanel = nullptr;
    engine::Object* loadingScript = nullptr;
};

}  // namespace app

}  // namespace ridgeline
