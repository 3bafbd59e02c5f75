/*
 * Fills an image in step with the time since the component was enabled, measured on the real or
 * the game clock.
 */
#include "game/presentation/progress_fill.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"

namespace ridgeline {

double ProgressFill::now() const {
    return realTime ? clock().realTime() : clock().time();
}

void ProgressFill::enabled() {
    startedAt_ = now();
    if (auto* image = object().getComponent<engine::ui::Image>()) image->fillAmount = 0.0f;
}

void ProgressFill::update() {
    auto* image = object().getComponent<engine::ui::Image>();
    if (!image) return;
    // A zero or negative duration counts as already finished, which also avoids dividing by zero;
    // with 3 seconds, 1.5 elapsed gives 0.5.
    double t = seconds > 0.0f ? (now() - startedAt_) / seconds : 1.0;
    image->fillAmount = static_cast<float>(std::clamp(t, 0.0, 1.0));
}

}  // namespace ridgeline
