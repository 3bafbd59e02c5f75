/*
 * Formats the slider's value on each late update and writes the text only when it differs.
 */
#include "game/app/slider_readout.h"

#include <cstdio>

namespace ridgeline {

void SliderReadout::lateUpdate() {
    const engine::ui::Slider* s = slider.get();
    engine::ui::Text* t = text.get();
    if (!s || !t) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(s->value()));
    if (t->text != buffer) t->text = buffer;
}

}  // namespace ridgeline
