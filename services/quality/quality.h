#pragma once
// The quality packages: an auto-adjuster that tunes the rendering toward a target frame
// rate and can be switched on and off, and an auto-chooser that steps the quality level
// down when the frame rate stays too low. Both write engine::RenderQuality; the renderer
// reads it.
#include <string>
#include <vector>

#include "engine/core/render_quality.h"

namespace services::quality {

struct QualityLevel {
    std::string name;
    float renderScale;
    bool shadows;
    float particleFraction;
    float drawDistance;  // 0: no cap
    bool fixedDpiScaling;
    float normalMapDistance;  // metres; 0: none, infinity: everywhere
};

// From the lowest (index 0) to the highest.
const std::vector<QualityLevel>& qualityLevels();
int highestLevel();
// Copies a level's values into `quality`; an index outside the list is refused (false).
bool applyLevel(engine::RenderQuality& quality, int level);

// Averages the frame rate over short windows, so one slow frame decides nothing.
class FrameRateMeter {
public:
    explicit FrameRateMeter(float window = 0.5f) : window_(window) {}
    // True when a window has just closed; rate() then holds its average.
    bool sample(float unscaledDelta);
    float rate() const { return rate_; }
    float lastWindowSeconds() const { return last_; }

private:
    float window_;
    float elapsed_ = 0.0f;
    int frames_ = 0;
    float rate_ = 0.0f;
    float last_ = 0.0f;
};

class QualityAdjuster {
public:
    virtual ~QualityAdjuster() = default;
    virtual void enableAutoAdjust() = 0;
    virtual void disableAutoAdjust() = 0;
    virtual void toggleAutoAdjust() = 0;
    virtual bool autoAdjusting() const = 0;
    virtual void setTargetFrameRate(float fps) = 0;
    virtual float targetFrameRate() const = 0;
    // One frame's unscaled time; changes `quality` when it decides to.
    virtual void sample(float unscaledDelta, engine::RenderQuality& quality) = 0;
};

// Lowers the adaptive render scale in small steps while the frame rate stays under the
// target and raises it again when there is room; switched off, it puts the scale back.
class LocalQualityAdjuster : public QualityAdjuster {
public:
    static constexpr float step = 0.05f;
    static constexpr float lowestScale = 0.5f;

    void enableAutoAdjust() override { on_ = true; }
    void disableAutoAdjust() override;
    void toggleAutoAdjust() override;
    bool autoAdjusting() const override { return on_; }
    void setTargetFrameRate(float fps) override { target_ = fps > 1.0f ? fps : 1.0f; }
    float targetFrameRate() const override { return target_; }
    void sample(float unscaledDelta, engine::RenderQuality& quality) override;

private:
    bool on_ = false;
    bool restore_ = false;  // switched off: the scale goes back to 1 on the next sample
    float target_ = 30.0f;
    FrameRateMeter meter_;
};

// Starts with the highest quality, and with the chooser's settings record as the
// defaults: automatic choice stops after a manual change; 5 seconds below 20 frames per
// second step the level down.
struct ChooserSettings {
    bool forceBestQualityOnStart = true;
    bool disableAfterManualQualityChange = true;
    float minAcceptableFramerate = 20.0f;
    float thresholdTime = 5.0f;
};

class QualityChooser {
public:
    virtual ~QualityChooser() = default;
    virtual const ChooserSettings& settings() const = 0;
    virtual void sample(float unscaledDelta, engine::RenderQuality& quality) = 0;
    // A choice made by the player; false for a level outside the list.
    virtual bool setLevelManually(int level, engine::RenderQuality& quality) = 0;
    // Hands the choice back to the chooser (the player picked "Auto").
    virtual void resumeChoosing() = 0;
    virtual bool choosing() const = 0;
};

class LocalQualityChooser : public QualityChooser {
public:
    explicit LocalQualityChooser(ChooserSettings settings = {}) : settings_(settings) {}
    const ChooserSettings& settings() const override { return settings_; }
    void sample(float unscaledDelta, engine::RenderQuality& quality) override;
    bool setLevelManually(int level, engine::RenderQuality& quality) override;
    void resumeChoosing() override;
    bool choosing() const override { return choosing_; }
    float lowSeconds() const { return low_; }

private:
    ChooserSettings settings_;
    bool begun_ = false;
    bool choosing_ = true;
    float low_ = 0.0f;
    FrameRateMeter meter_;
};

// Records what the game asked for; changes nothing it is not told to.
class FakeQualityAdjuster : public QualityAdjuster {
public:
    void enableAutoAdjust() override {
        on = true;
        calls.push_back("on");
    }
    void disableAutoAdjust() override {
        on = false;
        calls.push_back("off");
    }
    void toggleAutoAdjust() override {
        on = !on;
        calls.push_back("toggle");
    }
    bool autoAdjusting() const override { return on; }
    void setTargetFrameRate(float fps) override { target = fps; }
    float targetFrameRate() const override { return target; }
    void sample(float, engine::RenderQuality&) override { ++samples; }

    bool on = false;
    float target = 0.0f;
    int samples = 0;
    std::vector<std::string> calls;
};

class FakeQualityChooser : public QualityChooser {
public:
    const ChooserSettings& settings() const override { return record; }
    void sample(float, engine::RenderQuality&) override { ++samples; }
    bool setLevelManually(int level, engine::RenderQuality& quality) override {
        manualLevels.push_back(level);
        if (!applyLevel(quality, level)) return false;
        active = false;
        return true;
    }
    void resumeChoosing() override { active = true; }
    bool choosing() const override { return active; }

    ChooserSettings record;
    bool active = true;
    int samples = 0;
    std::vector<int> manualLevels;
};

}  // namespace services::quality
