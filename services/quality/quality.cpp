#include "services/quality/quality.h"

#include <algorithm>

namespace services::quality {

const std::vector<QualityLevel>& qualityLevels() {
    // Low renders at a fixed density factor, so a phone with a very dense screen does not
    // pay for pixels nobody can see. Normal maps cost a texture fetch and a tangent frame on
    // every pixel: Low goes without them, Medium keeps them near, where they show most, and
    // High to 70 m, past which a ripple of sand or snow is under a pixel at 1280x720 and
    // the map's far mip levels are flat anyway.
    static const std::vector<QualityLevel> levels = {
        {"Low", 1.0f, false, 0.35f, 120.0f, true, 0.0f},
        {"Medium", 0.75f, true, 0.65f, 200.0f, false, 40.0f},
        {"High", 1.0f, true, 1.0f, 0.0f, false, 70.0f},
    };
    return levels;
}

int highestLevel() {
    return static_cast<int>(qualityLevels().size()) - 1;
}

bool applyLevel(engine::RenderQuality& quality, int level) {
    if (level < 0 || level > highestLevel()) return false;
    const QualityLevel& l = qualityLevels()[static_cast<std::size_t>(level)];
    quality.level = level;
    quality.renderScale = l.renderScale;
    quality.shadows = l.shadows;
    quality.particleFraction = l.particleFraction;
    quality.drawDistance = l.drawDistance;
    quality.fixedDpiScaling = l.fixedDpiScaling;
    quality.normalMapDistance = l.normalMapDistance;
    return true;
}

bool FrameRateMeter::sample(float unscaledDelta) {
    if (!(unscaledDelta > 0.0f)) return false;
    elapsed_ += unscaledDelta;
    ++frames_;
    // The small allowance keeps rounding from adding a frame to a window that is full.
    if (elapsed_ + 1e-5f < window_) return false;
    rate_ = static_cast<float>(frames_) / elapsed_;
    last_ = elapsed_;
    elapsed_ = 0.0f;
    frames_ = 0;
    return true;
}

void LocalQualityAdjuster::disableAutoAdjust() {
    on_ = false;
    restore_ = true;
}

void LocalQualityAdjuster::toggleAutoAdjust() {
    if (on_)
        disableAutoAdjust();
    else
        enableAutoAdjust();
}

void LocalQualityAdjuster::sample(float unscaledDelta, engine::RenderQuality& quality) {
    if (restore_) {
        quality.adaptiveScale = 1.0f;
        restore_ = false;
    }
    const bool closed = meter_.sample(unscaledDelta);
    if (!on_ || !closed) return;
    // A band around the target keeps the scale from see-sawing between two steps.
    const float rate = meter_.rate();
    if (rate < target_ * 0.95f)
        quality.adaptiveScale = std::max(lowestScale, quality.adaptiveScale - step);
    else if (rate > target_ * 1.15f)
        quality.adaptiveScale = std::min(1.0f, quality.adaptiveScale + step);
}

void LocalQualityChooser::sample(float unscaledDelta, engine::RenderQuality& quality) {
    if (!begun_) {
        begun_ = true;
        if (settings_.forceBestQualityOnStart) applyLevel(quality, highestLevel());
    }
    if (!meter_.sample(unscaledDelta) || !choosing_) return;
    // A hair of tolerance: a steady 20 frames a second must not measure as 19.9999.
    if (meter_.rate() + 0.01f >= settings_.minAcceptableFramerate) {
        low_ = 0.0f;
        return;
    }
    low_ += meter_.lastWindowSeconds();
    if (low_ + 1e-4f < settings_.thresholdTime) return;
    low_ = 0.0f;
    if (quality.level > 0) applyLevel(quality, quality.level - 1);
}

bool LocalQualityChooser::setLevelManually(int level, engine::RenderQuality& quality) {
    if (!applyLevel(quality, level)) return false;
    begun_ = true;  // the player's choice is not overruled by the start-up default
    if (settings_.disableAfterManualQualityChange) choosing_ = false;
    low_ = 0.0f;
    return true;
}

void LocalQualityChooser::resumeChoosing() {
    choosing_ = true;
    low_ = 0.0f;
}

}  // namespace services::quality
