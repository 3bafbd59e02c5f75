/*
 * Estimates the text's width from its characters and sets the font size from that each frame.
 */
#include "game/presentation/fit_text.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace ridgeline {

float FitText::conservativeWidth(std::string_view text, float fontSize) {
    float em = 0.0f;
    for (char c : text) {
        // Continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        em += c == ' ' ? 0.35f : 0.70f;
    }
    return em * fontSize;
}

void FitText::lateUpdate() {
    auto* t = object().getComponent<engine::ui::Text>();
    if (!t) return;
    const float atMax = conservativeWidth(t->text, maxSize);
    // Width grows in proportion to size, so one division is enough. With the defaults, ten digits
    // measure 168 at size 24, and 24 * 100 / 168 gives 14.3. Empty text keeps maxSize.
    const float size = atMax <= width || atMax <= 0.0f ? maxSize : maxSize * width / atMax;
    // The inner min keeps the lower bound from passing the upper one, which std::clamp does not
    // allow.
    t->fontSize = std::clamp(size, std::min(minSize, maxSize), maxSize);
}

}  // namespace ridgeline
