#pragma once
#include <utility>

#include "engine/core/component.h"

namespace ridgeline {

// Keeps the battle playable on slow phones: while the frame rate stays under 25, lowers the
// 3-D view's resolution in up to four steps (0.9, 0.8, 0.7, 0.6 of the native size) and
// remembers the lowered size for later battles. The menu puts the native size back. The
// native size always follows the screen's real drawable size.
class QualitySettingsAdjuster : public engine::Component {
public:
    enum SceneType { Mainmenu = 0, Gameplay = 1 };
    static constexpr float lowFrameRate = 25.0f;

    SceneType thisSceneType = Mainmenu;
    float currentFrameRate = 0.0f;
    float timerForFPS_Low = 5.0f;
    float updateRate = 1.0f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    int counter = 0;
    float timer = 0.0f;
    float screenWidth = 0.0f, screenHeight = 0.0f;

    void created() override;
    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

    void QualityChange();
    void UseOptimalResolution();
    void UseOriginalResolution();
    void ResetTimeLeft();
    void AdjustResolution();
    void GetOriginalResolution();

    // The factor of the step taken from `counter`; 0 when no step follows.
    static float stepFactor(int counter);

private:
    // Sizes that cannot be right for this screen (none, negative, beyond the native one)
    // are refused, so a damaged profile cannot blow the view up or shrink it to nothing.
    bool applyResolution(int width, int height);
    void applyStored();
    void applyNative();
    // Whether the recorded native size is the screen's drawable size now.
    bool recordMatchesScreen() const;
    // A window resized (or moved to another screen) takes the native record with it.
    void followScreen();
    // The view this adjuster last set; the display's own may already be cut to a new screen.
    std::pair<int, int> applied_{0, 0};
};

}  // namespace ridgeline
