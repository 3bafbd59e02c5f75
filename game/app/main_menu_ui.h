#pragma once
// The main menu: play, settings (sound, music, look sensitivity, fire mode), the quit
// dialog and the three outside links; writes the first-run settings once.
#include <string>

#include "build_config.h"
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class AdManager;
class WeaponData;

class MainMenuUI : public engine::Component {
public:
    engine::ObjectRef MainPanel1, MainPanel2;
    engine::ObjectRef settingPanel;
    engine::ObjectRef LevelPanel;
    engine::ObjectRef permissionPanel;  // not used by the menu
    engine::ObjectRef quitPanel;
    std::string clickSound = "click";
    engine::ObjectRef cam;
    engine::Ref<AdManager> _adManager;
    bool soundOn = false;
    bool musicOn = false;
    engine::ObjectRef soundOnImage, soundOffImage;
    engine::ObjectRef musicOnImage, musicOffImage;
    engine::ObjectRef backGroundMusic;
    engine::Ref<engine::ui::Toggle> autoShootOn, autoShootOff;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<WeaponData> weaponStore;

    // Shows the slider's value next to it.
    engine::Ref<engine::ui::Text> sensitivityValue;

    // Build settings.
    std::string privacyUrl = build_config::urlPrivacy;
    std::string moreGamesUrl = build_config::urlMoreGames;
    std::string rateUsUrl = build_config::urlRate;

    // The slider's range and step: the stored value is the slider's value.
    static constexpr float sensitivityMin = 0.0f;
    static constexpr float sensitivityMax = 1.0f;
    static constexpr float sensitivityStepsPerUnit = 20.0f;  // steps of 0.05

    void start() override;
    void describe(engine::Describer& d) override;

    void OnPlay();
    void OnSetting();
    void OnCloseSetting();
    void OnSoundOn();
    void OnSoundOff();
    void OnMusicOn();
    void OnMusicOff();
    void OnMouseSens();
    void _ToggleAutoFire();
    void OnEXitGame();
    void OnYesQuit();
    void OnNoQuit();
    void OnPriva();
    void OnMoreGames();
    void OnRateUs();
    void AdjustSound();

    // What the two fire-mode toggles report. One press switches one toggle on (and the
    // other off, which is not a second press); a pair left with neither on is set again
    // from the store.
    void fireModeToggleChanged(bool isOn);

private:
    void click();
    void showInterstitial();
    void SwitchControls(int number);
    void ShowCrossAd() {}
    void setSwitchPictures();
    void showSensitivity(float value);
};

}  // namespace ridgeline
