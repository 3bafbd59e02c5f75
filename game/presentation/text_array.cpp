#include "game/presentation/text_array.h"

#include "engine/core/object.h"

namespace ridgeline {

engine::Routine TypeText(engine::Ref<engine::ui::Text> label, std::string message, float letterPause) {
    for (char letter : message) {
        auto* text = label.get();
        if (!text) co_return;
        text->text += letter;
        co_await engine::NextFrame{};
        co_await engine::WaitSeconds{letterPause};
    }
}

void TextArray::start() {
    text = {"Upgrade your Weapons", "Buy new weapons", "Spin every 12 hour", "Get Daily Bonus"};
    scheduleRepeating([this] { t1(); }, 0.1f, 3.0f);
    letterPause = -1.0f;
}

void TextArray::t1() {
    textComp = object().getComponent<engine::ui::Text>();
    auto* label = textComp.get();
    if (!label) return;
    label->text.clear();
    if (i >= 0 && i < static_cast<int>(text.size())) message = text[static_cast<std::size_t>(i)];
    startRoutine(typeAndAdvance(message));
}

engine::Routine TextArray::typeAndAdvance(std::string typed) {
    co_await TypeText(textComp, std::move(typed), letterPause);
    // Only a tip typed to its end moves the cycle on.
    i = (i + 1) % static_cast<int>(text.size());
}

void TextArray::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(letterPause)).field(ENGINE_NAMED(message)).field(ENGINE_NAMED(i));
}

}  // namespace ridgeline
