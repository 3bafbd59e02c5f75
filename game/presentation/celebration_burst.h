#pragma once
// A burst of confetti over a panel: bright pieces fly out from the middle and fall back
// while the object is shown. Each showing starts the burst again. It only decorates.
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/presentation/house_style.h"

namespace ridgeline {

class CelebrationBurst : public engine::Component {
public:
    struct Piece {
        engine::Ref<engine::ui::Rect> rect;
        engine::Vec2 velocity;  // canvas units per second
        float size;
    };
    std::vector<Piece> pieces;
    float gravity = 900.0f;
    float elapsed = 0.0f;

    void enabled() override;
    void update() override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(elapsed)); }

private:
    void place();
};

// `count` pieces filling `place` of `parent`; hidden until shown.
CelebrationBurst& buildCelebrationBurst(engine::Scene& scene, engine::Object& parent,
                                        const engine::ui::style::Place& place, int count, unsigned seed);

}  // namespace ridgeline
