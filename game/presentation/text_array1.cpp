/*
 * Shortly after start, takes the text already in the label, empties the label and has TypeText
 * type it back.
 */
#include "game/presentation/text_array1.h"

#include "engine/core/object.h"
#include "game/presentation/text_array.h"

namespace ridgeline {

void TextArray1::start() {
    schedule([this] { t1(); }, 0.1f);
    letterPause = -1.0f;
}

void TextArray1::t1() {
    textComp = object().getComponent<engine::ui::Text>();
    auto* label = textComp.get();
    if (!label) return;
    // Copied before the clear, which would otherwise leave nothing to type.
    message = label->text;
    label->text.clear();
    startRoutine(TypeText(textComp, message, letterPause));
}

}  // namespace ridgeline
