/*
 * Evaluates a curve by finding the pair of keys around t and blending their values and slopes, and
 * holds the wheel's curves, built once on first use.
 */
#include "game/rewards/easing_curve.h"

namespace ridgeline {

float EasingCurve::evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const CurveKey& a = keys[i];
        const CurveKey& b = keys[i + 1];
        // With keys in time order, the first piece that does not end before t is the one holding
        // it.
        if (t > b.time) continue;
        const float span = b.time - a.time;
        if (span <= 0.0f) return b.value;
        const float s = (t - a.time) / span;
        const float s2 = s * s, s3 = s2 * s;
        // Slopes are per unit of time, so span scales them to s. "smooth stop" at 0.275 has s =
        // 0.5 and gives about 0.571.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outSlope +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inSlope;
    }
    return keys.back().value;
}

const std::vector<EasingCurve>& wheelCurves() {
    static const std::vector<EasingCurve> curves{
        {"smooth stop", {{0.0f, 0.0f, 0.0f, 2.8f}, {0.55f, 0.86f, 0.75f, 0.75f}, {1.0f, 1.0f, 0.0f, 0.0f}}},
        {"overshoot", {{0.0f, 0.0f, 0.0f, 2.4f}, {0.78f, 1.025f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}},
        {"coast", {{0.0f, 0.0f, 0.0f, 4.0f}, {0.35f, 0.78f, 0.9f, 0.9f}, {1.0f, 1.0f, 0.0f, 0.0f}}},
    };
    return curves;
}

}  // namespace ridgeline
