#include "game/quality/quality_settings_adjuster.h"

#include <cmath>

#include "engine/base/clock.h"
#include "engine/core/display.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

float QualitySettingsAdjuster::stepFactor(int counter) {
    switch (counter) {
        case 0:
            return 0.9f;
        case 1:
            return 0.8f;
        case 2:
            return 0.7f;
        case 3:
            return 0.6f;
        default:
            return 0.0f;
    }
}

bool QualitySettingsAdjuster::applyResolution(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (static_cast<float>(width) > screenWidth || static_cast<float>(height) > screenHeight) return false;
    // Only the 3-D view changes size; a desktop player's full-screen choice stays as it is.
    display().setResolution(width, height, display().fullscreen());
    applied_ = {width, height};
    return true;
}

void QualitySettingsAdjuster::applyStored() {
    applyResolution(settings().getInt(keys::ScreenResolutionWidth),
                    settings().getInt(keys::ScreenResolutionHeight));
}

void QualitySettingsAdjuster::applyNative() {
    applyResolution(settings().getInt(keys::OriginalResolutionWidth),
                    settings().getInt(keys::OriginalResolutionHeight));
}

void QualitySettingsAdjuster::created() {
    // The native size is the screen's real drawable size. A stored one is only a record of
    // it: taken on another screen it would squeeze the view, and a damaged one would make
    // the view larger than any screen, so a record that differs is taken again.
    screenWidth = static_cast<float>(settings().getInt(keys::OriginalResolutionWidth));
    screenHeight = static_cast<float>(settings().getInt(keys::OriginalResolutionHeight));
    if (!settings().hasKey(keys::GotOriginals) || !recordMatchesScreen()) GetOriginalResolution();
    if (thisSceneType == Gameplay) {
        if (settings().hasKey(keys::ScreenResolutionWidth)) applyStored();
        counter = settings().hasKey(keys::ScreenResolutionCounter)
                      ? settings().getInt(keys::ScreenResolutionCounter)
                      : 0;
    } else if (settings().hasKey(keys::GotOriginals)) {
        applyNative();
    }
}

bool QualitySettingsAdjuster::recordMatchesScreen() const {
    return static_cast<int>(screenWidth) == display().nativeWidth() &&
           static_cast<int>(screenHeight) == display().nativeHeight();
}

void QualitySettingsAdjuster::followScreen() {
    if (recordMatchesScreen()) return;
    const float oldWidth = screenWidth, oldHeight = screenHeight;
    const auto [viewWidth, viewHeight] = applied_;
    GetOriginalResolution();
    const bool lowered =
        thisSceneType == Gameplay && oldWidth > 0.0f && oldHeight > 0.0f && viewWidth > 0 &&
        (static_cast<float>(viewWidth) < oldWidth || static_cast<float>(viewHeight) < oldHeight);
    if (!lowered) {
        applyNative();
        return;
    }
    // A lowered view keeps its share of the new screen, so the step taken still holds.
    const int w = static_cast<int>(std::lround(static_cast<float>(viewWidth) / oldWidth * screenWidth));
    const int h = static_cast<int>(std::lround(static_cast<float>(viewHeight) / oldHeight * screenHeight));
    if (!applyResolution(w, h)) return;
    if (settings().hasKey(keys::ScreenResolutionWidth)) {
        settings().setInt(keys::ScreenResolutionWidth, w);
        settings().setInt(keys::ScreenResolutionHeight, h);
    }
}

void QualitySettingsAdjuster::GetOriginalResolution() {
    // On a desktop the "device" is the window: its drawable size when first recorded.
    screenWidth = static_cast<float>(display().nativeWidth());
    screenHeight = static_cast<float>(display().nativeHeight());
    settings().setInt(keys::OriginalResolutionWidth, static_cast<int>(screenWidth));
    settings().setInt(keys::OriginalResolutionHeight, static_cast<int>(screenHeight));
    settings().setInt(keys::GotOriginals, 1);
}

void QualitySettingsAdjuster::start() {
    clock().setFixedDeltaTime(0.0334f);
    clock().setVSyncCount(0);
    if (clock().targetFrameRate() != 35) clock().setTargetFrameRate(35);
}

void QualitySettingsAdjuster::update() {
    followScreen();
    const float dt = clock().deltaTime();
    timeleft -= dt;
    // A paused frame has no time: its rate would be 0 / 0, so it adds nothing.
    if (dt > 0.0f) {
        accum += clock().timeScale() / dt;
        ++frames;
    }
    if (timeleft <= 0.0f) {
        if (frames > 0) currentFrameRate = accum / static_cast<float>(frames);
        ResetTimeLeft();
        accum = 0.0f;
        frames = 0;
    }
    if (thisSceneType == Gameplay && currentFrameRate < lowFrameRate) {
        timer += dt;
        if (timer >= timerForFPS_Low) {
            timer = 0.0f;
            if (counter <= 3) AdjustResolution();
        }
    }
}

void QualitySettingsAdjuster::AdjustResolution() {
    const float f = stepFactor(counter);
    if (f <= 0.0f) return;
    const int w = static_cast<int>(std::floor(screenWidth * f));
    const int h = static_cast<int>(std::floor(screenHeight * f));
    applyResolution(w, h);
    settings().setInt(keys::ScreenResolutionWidth, w);
    settings().setInt(keys::ScreenResolutionHeight, h);
    if (counter == 0) {
        counter = 1;
        settings().setInt(keys::ScreenResolutionCounter, 1);
    } else {
        // Stored before the step: a later battle repeats this factor once before going on.
        settings().setInt(keys::ScreenResolutionCounter, counter);
        ++counter;
    }
}

void QualitySettingsAdjuster::QualityChange() {
    if (settings().hasKey(keys::GotOriginals)) {
        applyNative();
        settings().deleteKey(keys::ScreenResolutionWidth);
        settings().deleteKey(keys::ScreenResolutionCounter);
    }
    counter = 0;
    timer = 0.0f;
}

void QualitySettingsAdjuster::UseOptimalResolution() {
    if (settings().hasKey(keys::ScreenResolutionWidth)) applyStored();
}

void QualitySettingsAdjuster::UseOriginalResolution() {
    if (settings().hasKey(keys::GotOriginals)) applyNative();
}

void QualitySettingsAdjuster::ResetTimeLeft() {
    // A non-positive rate would make the interval endless or undefined; one a second stands in.
    timeleft = updateRate > 0.0f ? 1.0f / updateRate : 1.0f;
}

void QualitySettingsAdjuster::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(thisSceneType)).field(ENGINE_NAMED(currentFrameRate));
    d.field(ENGINE_NAMED(timerForFPS_Low)).field(ENGINE_NAMED(updateRate));
    d.field(ENGINE_NAMED(counter)).field(ENGINE_NAMED(timer));
    d.field(ENGINE_NAMED(screenWidth)).field(ENGINE_NAMED(screenHeight));
}

}  // namespace ridgeline
