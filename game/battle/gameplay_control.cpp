/*
 * Drives a battle as a chain of flags and timed routines. start resets the kill, death and
 * enemy-count settings, and the first update then switches on the level's set-ups. From there
 * update polls those settings, through which the fight reports its kills and the player's death,
 * and starts the victory or defeat routine once. The end and pause panels stop game time and mute
 * the listener; resuming undoes both, while the ways out go through loadingWait, which loads the
 * next scene by number.
 */
#include "game/battle/gameplay_control.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "game/app/ad_manager.h"
#include "game/battle/rate_scene.h"
#include "game/data/credit.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/presentation/far_clip_hold.h"
#include "services/analytics/analytics.h"

using namespace engine;

namespace ridgeline {

namespace {

// A reference whose object is gone counts as inactive, and so does an object hidden by an inactive
// parent.
bool isActive(const ObjectRef& ref) {
    Object* o = ref.get();
    return o && o->activeInHierarchy();
}

// The level's entry of a per-level list, or nothing (logged) when the list does not
// reach that far: a bad level number must never index outside the scene data.
template <class T>
const T* levelEntry(const std::vector<T>& list, int level, const char* what) {
    // Levels count from 1 and entries from 0: with 30 entries, level 30 reads entry 29, while 0
    // and 31 give null. Callers must test the result.
    if (level < 1 || level > static_cast<int>(list.size())) {
        log().warning(std::string("battle: no ") + what + " for level " + std::to_string(level));
        return nullptr;
    }
    return &list[static_cast<std::size_t>(level - 1)];
}

// Without an analytics service the event is dropped and the battle goes on.
void analytics(Component& c, const std::string& event, const services::analytics::Parameters& params) {
    if (auto* a = c.services().get<services::analytics::AnalyticsService>()) a->logEvent(event, params);
}
}  // namespace

int GameplayControl::goldFor(int level) {
    return level_data::rewardFor(level);
}

// Clears what an earlier battle left in the settings before the first update reads them. A
// leftover PlayerKill of 1 would start the defeat at once.
void GameplayControl::start() {
    if (auto* ads = scene().findFirst<AdManager>()) {
        adManager = ads;
        ads->RequestInterstitial();
    }
    clock().setVSyncCount(0);
    clock().setTargetFrameRate(30);
    // Raises the flag that update acts on. The set-up itself waits for update, by which time
    // levelNumber has been read below.
    OnStartClick();
    clock().setTimeScale(1.0f);
    levelNumber = settings().getInt(keys::LevelCount);
    SwitchControls(settings().getInt(keys::FireMode));
    settings().setInt(keys::EnemyKilled, 0);
    settings().setInt(keys::PlayerKill, 0);
    // A kill count of zero or more cannot equal -1, so a level with no entry in enemiesNumber does
    // not count as won at the start.
    settings().setInt(keys::TotalEnemies, -1);
    AdjustSound();
    // Loading the stored value must not run OnMouseSensitivity, which would write it straight back
    // to the settings.
    if (auto* s = mouseSlider.get()) s->setValueWithoutNotify(settings().getFloat(keys::MouseSensitivity));
    analytics(*this, "GameStartv9", {{"level", settings().getInt(keys::LevelCount)}});
}

void GameplayControl::OnStartClick() {
    startRoutine(waitCamera());
    clock().setTimeScale(1.0f);
    onceTimeStart = true;
}

// Until the two seconds of game time have passed, mainCamera is unset and setFarClip returns
// without effect.
Routine GameplayControl::waitCamera() {
    co_await WaitSeconds{2.0f};
    if (Object* cam = scene().findObjectWithTag("MainCamera"))
        mainCamera = cam->getComponent<render::Camera>();
}

void GameplayControl::update() {
    // One-time set-up: the player's side goes active now, the enemies' side at the end of the
    // frame in waitLevelStart.
    if (onceTimeStart) {
        onceTimeStart = false;
        if (auto* setup = levelEntry(playerMain, levelNumber, "player set-up"))
            engine::setActive(*setup, true);
        startRoutine(waitLevelStart());
        // Written after the routine is started, yet in time: waitLevelStart reads the setting back
        // only after its wait for the end of the frame.
        if (auto* count = levelEntry(enemiesNumber, levelNumber, "enemy count"))
            settings().setInt(keys::TotalEnemies, *count);
    }

    playerKill = settings().getInt(keys::PlayerKill);
    // PlayerKill stays 1 after the death, so failOnce keeps later frames from starting waitFail
    // again.
    if (playerKill == 1 && failOnce) {
        failOnce = false;
        engine::setActive(minimap, false);
        startRoutine(waitFail());
    }

    enemiesKilled = settings().getInt(keys::EnemyKilled);
    if (auto* t = numberEnemies.get())
        t->text = std::to_string(enemiesKilled) + " / " + std::to_string(totalEnemies);

    // Both counts are 0 before the level is set up and would match. allowUpdate, raised in
    // waitLevelStart once the real total is in, holds the victory back until then; winOnce then
    // lets it through a single time.
    if (totalEnemies == enemiesKilled && winOnce && allowUpdate) {
        analytics(
            *this, "GameWinv9",
            {{"level", settings().getInt(keys::LevelCount)}, {"death", settings().getInt(keys::death)}});
        // Cleared after the event has reported it: the count covers the defeats since the last
        // victory.
        settings().setInt(keys::death, 0);
        winOnce = false;
        engine::setActive(minimap, false);
        startRoutine(RateChance());
    }
}

Routine GameplayControl::waitLevelStart() {
    co_await EndOfFrame{};
    if (auto* setup = levelEntry(levelSpawn, levelNumber, "enemy set-up")) engine::setActive(*setup, true);
    totalEnemies = settings().getInt(keys::TotalEnemies);
    winOnce = true;
    allowUpdate = true;
    engine::setActive(minimap, true);
}

// Pays the reward and marks the level as done before the wait, so leaving during those four
// seconds does not lose them. Outside the level range nothing is credited and goldAssign is shown
// as it stands.
Routine GameplayControl::RateChance() {
    if (levelNumber >= 1 && levelNumber <= level_data::levelCount()) {
        goldAssign = goldFor(levelNumber);
        // A balance near the top of the range stays there rather than wrapping negative.
        credit(settings(), keys::gold, goldAssign);
        settings().setInt(keys::level(levelNumber), 1);
        // The menu asks for the rating, where game time runs for the dialog's waits.
        if (offersRating(levelNumber)) settings().setInt(keys::RatePending, 1);
    }
    if (auto* t = scoreText.get()) t->text = std::to_string(goldAssign);
    // Runs in game time, so pausing here also holds back the victory panel. The time scale may go
    // to zero only after this wait, or the routine would not get past it.
    co_await WaitSeconds{4.0f};
    engine::setActive(playerControls, false);
    clock().setTimeScale(0.0f);
    engine().audio().setListenerVolume(0.0f);
    showInterstitial();
    engine::setActive(winPanel, true);
    setFarClip(10.0f, true);
}

Routine GameplayControl::waitFail() {
    co_await WaitSeconds{5.0f};
    // Adds to the count that the victory event reports; a restart keeps it, as start does not
    // reset it.
    settings().setInt(keys::death, settings().getInt(keys::death) + 1);
    showInterstitial();
    engine::setActive(losePanel, true);
    setFarClip(10.0f, true);
    engine().audio().setListenerVolume(0.0f);
    clock().setTimeScale(0.0f);
}

void GameplayControl::showInterstitial() {
    if (auto* ads = adManager.get()) ads->LoadIntestellarAds();
}

// Does nothing while the camera is not yet found. A held distance stays until a release, so the
// panels pass true and OnResume passes false.
void GameplayControl::setFarClip(float distance, bool held) {
    auto* cam = mainCamera.get();
    if (!cam) return;
    // A panel's clip must outlast the far-plane scan, which would otherwise push the
    // battlefield back into view behind the panel within a few frames.
    if (held)
        FarClipHold::hold(*cam, distance);
    else
        FarClipHold::release(*cam, distance);
}

void GameplayControl::OnPause() {
    showInterstitial();
    OnPauseOut();
}

// The pause without an advertisement. focusChanged calls it directly, while the pause button's
// path through OnPause shows one first.
void GameplayControl::OnPauseOut() {
    engine::setActive(minimap, false);
    clock().setTimeScale(0.0f);
    engine().audio().setListenerVolume(0.0f);
    engine::setActive(pausePanel, true);
    setFarClip(10.0f, true);
}

void GameplayControl::focusChanged(bool hasFocus) {
    if (hasFocus) return;
    // A battle that is already over or leaving must not get the pause panel on top, as RESUME
    // there would set game time running again behind the end panel.
    if (isActive(loadingPanel) || isActive(winPanel) || isActive(losePanel)) return;
    OnPauseOut();
}

void GameplayControl::OnResume() {
    engine::setActive(minimap, true);
    clock().setTimeScale(1.0f);
    engine::setActive(pausePanel, false);
    // Brings the volume back from the stored setting, so a player who had switched sound off stays
    // muted after the pause.
    AdjustSound();
    setFarClip(1000.0f, false);
}

// Applies the stored sound and music choices to the listener, the music object and the buttons. Of
// each pair, the button matching the current state is shown. A stored value other than 0 or 1
// changes nothing.
void GameplayControl::AdjustSound() {
    int sound = settings().getInt(keys::Sound);
    if (sound == 1) {
        engine().audio().setListenerVolume(1.0f);
        engine::setActive(soundOn, true);
        engine::setActive(soundOff, false);
    } else if (sound == 0) {
        engine().audio().setListenerVolume(0.0f);
        engine::setActive(soundOn, false);
        engine::setActive(soundOff, true);
    }
    int music = settings().getInt(keys::Music);
    if (music == 1) {
        engine::setActive(bgMusic, true);
        engine::setActive(musicOn, true);
        engine::setActive(musicOff, false);
    } else if (music == 0) {
        engine::setActive(bgMusic, false);
        engine::setActive(musicOn, false);
        engine::setActive(musicOff, true);
    }
}

// The handlers are named after the button pressed, not the result: the "on" button shows while
// sound is on, so pressing it stores 0 and mutes. The other three follow the same pattern.
void GameplayControl::SoundOn() {
    settings().setInt(keys::Sound, 0);
    AdjustSound();
}
void GameplayControl::SoundOff() {
    settings().setInt(keys::Sound, 1);
    AdjustSound();
}
void GameplayControl::MusicOn() {
    settings().setInt(keys::Music, 0);
    AdjustSound();
}
void GameplayControl::MusicOff() {
    settings().setInt(keys::Music, 1);
    AdjustSound();
}

void GameplayControl::OnMouseSensitivity() {
    if (auto* s = mouseSlider.get()) settings().setFloat(keys::MouseSensitivity, s->value());
}

// Stores the mode and brings both toggles and fireType into line with it. Just 1 means automatic;
// other numbers, such as an unset 0, give fireType 2.
void GameplayControl::SwitchControls(int number) {
    settings().setInt(keys::FireMode, number);
    // Set without notifying: the toggles' own handler would otherwise rewrite the mode.
    bool automatic = number == 1;
    if (auto* on = autoShootOn.get()) on->setIsOnWithoutNotify(automatic);
    if (auto* off = autoShootOff.get()) off->setIsOnWithoutNotify(!automatic);
    fireType = automatic ? 1 : 2;
}

// Serves both toggles, so it reads which one is on instead of being told. If neither is on, the
// mode stays as it was.
void GameplayControl::_ToggleAutoFire() {
    if (auto* on = autoShootOn.get(); on && on->isOn())
        SwitchControls(1);
    else if (auto* off = autoShootOff.get(); off && off->isOn())
        SwitchControls(2);
}

void GameplayControl::OnMainMenu() {
    next = false;
    startRoutine(loadingWait());
}

void GameplayControl::OnRestart() {
    next = true;
    startRoutine(loadingWait());
}

void GameplayControl::OnWinNext() {
    settings().setInt(keys::LevelCount, levelNumber + 1);
    // After the last level next is left alone, false unless OnRestart has set it, so loadingWait
    // goes to scene 1 instead of 2.
    if (levelNumber != level_data::levelCount()) next = true;
    startRoutine(loadingWait());
}

Routine GameplayControl::loadingWait() {
    engine().audio().setListenerVolume(0.0f);
    engine::setActive(bgMusic, false);
    engine::setActive(loadingPanel, true);
    allowLoading = true;
    // Real time is needed here: the panels leave the time scale at zero, and a wait in game time
    // would not end. The loading bar is set to the same four seconds.
    co_await WaitRealSeconds{4.0f};
    scenes().load(next ? 2 : 1);
}

void GameplayControl::describe(Describer& d) {
    d.field(ENGINE_NAMED(playerMain))
        .field(ENGINE_NAMED(levelSpawn))
        .field(ENGINE_NAMED(bgMusic))
        .field(ENGINE_NAMED(playerControls))
        .field(ENGINE_NAMED(winPanel))
        .field(ENGINE_NAMED(losePanel))
        .field(ENGINE_NAMED(pausePanel))
        .field(ENGINE_NAMED(loadingPanel))
        .field(ENGINE_NAMED(soundOn))
        .field(ENGINE_NAMED(soundOff))
        .field(ENGINE_NAMED(musicOn))
        .field(ENGINE_NAMED(musicOff))
        .field(ENGINE_NAMED(minimap))
        .field(ENGINE_NAMED(scoreText))
        .field(ENGINE_NAMED(numberEnemies))
        .field(ENGINE_NAMED(fireType))
        .field(ENGINE_NAMED(levelNumber))
        .field(ENGINE_NAMED(failOnce))
        .field(ENGINE_NAMED(allowUpdate))
        .field(ENGINE_NAMED(winOnce))
        .field(ENGINE_NAMED(goldAssign))
        .field(ENGINE_NAMED(totalEnemies))
        .field(ENGINE_NAMED(enemiesKilled))
        .field(ENGINE_NAMED(playerKill))
        .field(ENGINE_NAMED(allowLoading))
        .field(ENGINE_NAMED(next));
}

}  // namespace ridgeline
