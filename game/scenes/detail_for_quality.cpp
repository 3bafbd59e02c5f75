#include "game/scenes/detail_for_quality.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace ridgeline {

void DetailForQuality::update() {
    const int level = engine().quality().level;
    if (level == seen_) return;
    seen_ = level;
    engine::setActive(target, level >= lowestLevel);
}

}  // namespace ridgeline
