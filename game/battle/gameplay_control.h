#pragma once
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/combat/fire_mode.h"

namespace ridgeline {

class AdManager;

// Runs a battle from the level set-up to victory or defeat, owns pausing and the battle's
// settings controls, and leaves through the loading screen.
class GameplayControl : public engine::Component, public FireModeSource {
public:
    std::vector<engine::ObjectRef> playerMain;  // entry L - 1: the player set-up of level L
    std::vector<engine::ObjectRef> levelSpawn;  // entry L - 1: the enemy set-up of level L
    engine::ObjectRef bgMusic;
    engine::ObjectRef playerControls;
    engine::ObjectRef winPanel, losePanel, pausePanel, loadingPanel;
    engine::ObjectRef soundOn, soundOff, musicOn, musicOff;
    engine::ObjectRef loadingCircle, rateUsbutton, thanks;
    engine::ObjectRef minimap;
    engine::Ref<engine::ui::Slider> mouseSlider;
    engine::Ref<engine::ui::Text> scoreText;
    int fireType = 2;
    bool firesAutomatically() const override { return fireType == 1; }
    engine::Ref<engine::ui::Toggle> autoShootOn, autoShootOff;
    std::vector<int> enemiesNumber;  // entry L - 1: enemies to kill on level L
    engine::Ref<AdManager> adManager;
    engine::Ref<engine::render::Camera> mainCamera;
    bool onceTimeStart = false;
    int levelNumber = 0;
    bool failOnce = true;
    bool allowUpdate = false, winOnce = false;
    int goldAssign = 0;
    int totalEnemies = 0, enemiesKilled = 0, playerKill = 0;
    engine::Ref<engine::ui::Text> numberEnemies;
    bool allowLoading = false;
    bool next = false;

    void start() override;
    void update() override;
    void focusChanged(bool hasFocus) override;
    void describe(engine::Describer& d) override;

    void OnPause();
    void OnResume();
    void OnMainMenu();
    void OnRestart();
    void OnWinNext();
    void OnStartClick();
    void OnPauseOut();
    void OnMouseSensitivity();
    void _ToggleAutoFire();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();

    // Gold paid for winning a level; 0 outside 1..60.
    static int goldFor(int level);

private:
    void SwitchControls(int number);
    void AdjustSound();
    void setFarClip(float distance, bool held);
    void showInterstitial();
    engine::Routine waitCamera();
    engine::Routine waitLevelStart();
    engine::Routine RateChance();
    engine::Routine waitFail();
    engine::Routine loadingWait();
};

}  // namespace ridgeline
