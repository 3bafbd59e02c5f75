#pragma once
#include <string_view>

#include "engine/core/component.h"

namespace ridgeline {

// Shrinks its object's text, down to `minSize`, until it fits `width` canvas units: a
// counter's plate keeps the largest balance a profile can hold inside it instead of running
// it under its icon or its "+". Sized in lateUpdate, after the frame's writers.
class FitText : public engine::Component {
public:
    float width = 100.0f;
    float maxSize = 24.0f;
    float minSize = 12.0f;

    void lateUpdate() override;

    // A width no face of ours exceeds: the widest bold digit runs 0.70 of the size, a space
    // 0.35; letters are counted as wide as digits.
    static float conservativeWidth(std::string_view text, float fontSize);
};

}  // namespace ridgeline
