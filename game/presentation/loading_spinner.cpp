#include "game/presentation/loading_spinner.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace ridgeline {

void LoadingSpinner::update() {
    auto* image = object().getComponent<engine::ui::Image>();
    if (!image) return;
    // A growing then shrinking arc reads as activity better than a fixed one.
    double t = clock().realTime() * turnsPerSecond;
    image->fillAmount = static_cast<float>(0.15 + 0.7 * (0.5 + 0.5 * std::sin(t * 3.14159265 * 2.0)));
    image->fillOrigin = static_cast<int>(std::fmod(std::fabs(t) * 4.0, 4.0));
}

}  // namespace ridgeline
