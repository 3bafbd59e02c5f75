#include "game/presentation/text_array.h"

#include "engine/core/object.h"

namespace ridgeline {

namespace {
// The bytes of the UTF-8 character starting at `at`. A stray or cut-short byte stands alone,
// so a bad message still types to its end without losing a byte.
std::size_t characterLength(const std::string& s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const std::size_t n = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
    if (at + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}
}  // namespace

engine::Routine TypeText(engine::Ref<engine::ui::Text> label, std::string message, float letterPause) {
    for (std::size_t at = 0; at < message.size();) {
        auto* text = label.get();
        if (!text) co_return;
        const std::size_t n = characterLength(message, at);
        text->text.append(message, at, n);
        at += n;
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
