#pragma once
#include <cstdint>

namespace engine {

// Frame time. Game time advances by the scaled frame time; real time by the unscaled one.
class Clock {
public:
    float deltaTime() const { return static_cast<float>(unscaledDelta_ * timeScale_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    double unscaledDeltaExact() const { return unscaledDelta_; }  // as handed to the frame, for replays
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float step) { fixedDelta_ = step > 0.0001f ? step : 0.0001f; }
    float maximumDeltaTime() const { return maximumDelta_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }

    // Called by the engine once per frame with the unscaled frame time.
    void beginFrame(double unscaledDelta) {
        unscaledDelta_ = unscaledDelta;
        time_ += unscaledDelta * timeScale_;
        realTime_ += unscaledDelta;
        ++frameCount_;
    }

private:
    double unscaledDelta_ = 0.0;
    double time_ = 0.0;
    double realTime_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDelta_ = 0.02f;
    float maximumDelta_ = 1.0f / 3.0f;
    int targetFrameRate_ = 60;
    int vSyncCount_ = 0;
};

}  // namespace engine
