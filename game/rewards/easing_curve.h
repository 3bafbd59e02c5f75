#pragma once
// A turn's shape as data: keys of (time, value, in slope, out slope) joined by cubic
// Hermite pieces, the way animation curves are usually kept. The wheel's curves all run
// from (0, 0) to exactly (1, 1), so a turn always ends where it was aimed.
#include <string>
#include <vector>

namespace ridgeline {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};

struct EasingCurve {
    std::string name;
    std::vector<CurveKey> keys;  // in time order

    // Before the first key its value, after the last key its value, exactly.
    float evaluate(float t) const;
};

// The wheel's turns: a long smooth stop, a stop that runs a little past and settles back,
// and a quick start that coasts to rest.
const std::vector<EasingCurve>& wheelCurves();

}  // namespace ridgeline
