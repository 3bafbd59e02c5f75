#pragma once
// The celebration effect over the reward panel: pieces burst from the middle, tumble out
// and fall while the effect is shown. Restarts each time its object is shown.
#include <random>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace ridgeline {

class Confetti : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Rect>> pieces;
    float speed = 620.0f;    // canvas units per second at the burst
    float gravity = 900.0f;  // canvas units per second squared

    void enabled() override;
    void update() override;

private:
    struct Motion {
        engine::Vec2 position, velocity, size;
    };
    std::vector<Motion> motion_;
    std::mt19937 rng_{7u};
};

}  // namespace ridgeline
