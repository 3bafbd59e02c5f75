/*
 * Ties the main menu's widgets to the stored settings and switches its panels. A sound or music
 * press writes its setting first, and AdjustSound() then rebuilds the pictures, the music object
 * and the listener volume from the store, so the store decides what is shown and heard. The slider
 * and the fire-mode toggles are set without notifying when code moves them, which keeps their
 * handlers from answering themselves. start() has to fill in the first-run defaults before it
 * reads any of these settings.
 */
#include "game/app/main_menu_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
#include "game/app/ad_manager.h"
#include "game/app/first_run_defaults.h"
#include "game/arsenal/weapon_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_click.h"

using engine::Object;
using engine::ObjectRef;

namespace ridgeline {

namespace {}  // namespace

void MainMenuUI::start() {
    _adManager = scene().findFirst<AdManager>(true);
    if (AdManager* ads = _adManager.get()) ads->RequestInterstitial();

    // The catalogue file exists from the first menu start on.
    if (WeaponData* store = weaponStore.get()) store->storeSetup();

    engine::Settings& s = settings();
    // Has to run before AdjustSound() and the two reads below, which take their values straight
    // from the store.
    app::applyFirstRunDefaults(s);
    soundOn = true;
    musicOn = true;
    AdjustSound();
    const float sensitivity = s.getFloat(keys::MouseSensitivity);
    if (auto* sl = slider.get()) sl->setValueWithoutNotify(sensitivity);
    // The text takes the slider's own value, so the two agree even where the slider holds
    // something other than the stored number. Without a slider the stored number is shown.
    showSensitivity(slider ? slider->value() : sensitivity);
    SwitchControls(s.getInt(keys::FireMode));
}

void MainMenuUI::click() {
    playMenuClick(cam, clickSound);
}

void MainMenuUI::showInterstitial() {
    if (AdManager* ads = _adManager.get()) ads->LoadIntestellarAds();
}

// Only a stored 1 counts as on. Each pair gets opposite states, and since the pictures are also
// the buttons, this decides which handler the next press reaches.
void MainMenuUI::setSwitchPictures() {
    const bool music = settings().getInt(keys::Music) == 1;
    const bool sound = settings().getInt(keys::Sound) == 1;
    engine::setActive(musicOnImage, music);
    engine::setActive(musicOffImage, !music);
    engine::setActive(soundOnImage, sound);
    engine::setActive(soundOffImage, !sound);
}

// Reads both switches back from the store, so a caller must write its setting first. With music 1
// and sound 0 the music object stays active but is heard at volume 0.
void MainMenuUI::AdjustSound() {
    setSwitchPictures();
    engine::setActive(backGroundMusic, settings().getInt(keys::Music) == 1);
    // The sound switch silences everything, the music too.
    engine().audio().setListenerVolume(settings().getInt(keys::Sound) == 1 ? 1.0f : 0.0f);
}

// Bound to the picture shown while sound is on, so a press here stores 0. The other three switch
// handlers follow the same pattern.
void MainMenuUI::OnSoundOn() {
    click();
    settings().setInt(keys::Sound, 0);
    AdjustSound();
}

void MainMenuUI::OnSoundOff() {
    click();
    settings().setInt(keys::Sound, 1);
    AdjustSound();
}

void MainMenuUI::OnMusicOn() {
    click();
    settings().setInt(keys::Music, 0);
    AdjustSound();
}

void MainMenuUI::OnMusicOff() {
    click();
    settings().setInt(keys::Music, 1);
    AdjustSound();
}

void MainMenuUI::OnSetting() {
    showInterstitial();
    click();
    engine::setActive(settingPanel, true);
    setSwitchPictures();
}

void MainMenuUI::OnCloseSetting() {
    click();
    engine::setActive(settingPanel, false);
}

void MainMenuUI::OnMouseSens() {
    engine::ui::Slider* sl = slider.get();
    if (!sl) return;
    // Steps of 0.05: tidy values and a slider that does not jitter under a finger.
    const float value = std::round(sl->value() * sensitivityStepsPerUnit) / sensitivityStepsPerUnit;
    // A drag to 0.43 is 8.6 steps, rounds to 9 and lands on 0.45. The slider is moved first, so
    // the store and the text below both get the snapped value.
    if (value != sl->value()) sl->setValueWithoutNotify(value);
    settings().setFloat(keys::MouseSensitivity, sl->value());
    showSensitivity(sl->value());
}

void MainMenuUI::showSensitivity(float value) {
    if (auto* t = sensitivityValue.get()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
        t->text = buffer;
    }
}

// Works out the mode from the toggles: 1 for automatic, 2 for manual. With neither on, the stored
// mode stays as it is.
void MainMenuUI::_ToggleAutoFire() {
    click();
    if (autoShootOn && autoShootOn->isOn())
        SwitchControls(1);
    else if (autoShootOff && autoShootOff->isOn())
        SwitchControls(2);
}

// One press can bring two reports. The "on" report stores the mode and clicks; the "off" report
// does nothing while the other toggle is on, and otherwise puts the pair back from the store.
void MainMenuUI::fireModeToggleChanged(bool isOn) {
    if (isOn) {
        _ToggleAutoFire();
        return;
    }
    const bool anyOn = (autoShootOn && autoShootOn->isOn()) || (autoShootOff && autoShootOff->isOn());
    if (!anyOn) SwitchControls(settings().getInt(keys::FireMode));
}

// Any number but 1 shows as manual, yet it is stored exactly as given.
void MainMenuUI::SwitchControls(int number) {
    settings().setInt(keys::FireMode, number);
    // Without notifying: setting the pair is not a press of either.
    const bool automatic = number == 1;
    if (auto* t = autoShootOn.get()) t->setIsOnWithoutNotify(automatic);
    if (auto* t = autoShootOff.get()) t->setIsOnWithoutNotify(!automatic);
}

void MainMenuUI::OnPlay() {
    click();
    engine::setActive(MainPanel1, false);
    engine::setActive(MainPanel2, false);
    engine::setActive(LevelPanel, true);
}

// Asks first and does not quit: OnNoQuit() brings both halves back, OnYesQuit() ends the game.
void MainMenuUI::OnEXitGame() {
    showInterstitial();
    click();
    engine::setActive(MainPanel1, false);
    engine::setActive(MainPanel2, false);
    engine::setActive(quitPanel, true);
}

void MainMenuUI::OnNoQuit() {
    click();
    engine::setActive(MainPanel1, true);
    engine::setActive(MainPanel2, true);
    engine::setActive(quitPanel, false);
}

void MainMenuUI::OnYesQuit() {
    click();
    platform().quit();
}

void MainMenuUI::OnPriva() {
    click();
    platform().openUrl(privacyUrl);
}

void MainMenuUI::OnMoreGames() {
    click();
    platform().openUrl(moreGamesUrl);
}

void MainMenuUI::OnRateUs() {
    click();
    platform().openUrl(rateUsUrl);
}

void MainMenuUI::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(MainPanel1))
        .field(ENGINE_NAMED(MainPanel2))
        .field(ENGINE_NAMED(settingPanel))
        .field(ENGINE_NAMED(LevelPanel))
        .field(ENGINE_NAMED(permissionPanel))
        .field(ENGINE_NAMED(quitPanel))
        .field(ENGINE_NAMED(clickSound))
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(_adManager))
        .field(ENGINE_NAMED(soundOn))
        .field(ENGINE_NAMED(musicOn))
        .field(ENGINE_NAMED(soundOnImage))
        .field(ENGINE_NAMED(soundOffImage))
        .field(ENGINE_NAMED(musicOnImage))
        .field(ENGINE_NAMED(musicOffImage))
        .field(ENGINE_NAMED(backGroundMusic))
        .field(ENGINE_NAMED(autoShootOn))
        .field(ENGINE_NAMED(autoShootOff))
        .field("autoFire", autoShootOn && autoShootOn->isOn())
        .field("manualFire", autoShootOff && autoShootOff->isOn())
        .field(ENGINE_NAMED(slider))
        .field("sliderValue", slider ? static_cast<double>(slider->value()) : 0.0)
        .field("listenerVolume", static_cast<double>(engine().audio().listenerVolume()))
        .field(ENGINE_NAMED(weaponStore))
        .field(ENGINE_NAMED(sensitivityValue));
}

}  // namespace ridgeline
