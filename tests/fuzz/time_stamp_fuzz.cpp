// The time-stamp reader: a stored "spinTime" or "energyTime" may be anything (a hand edit,
// another culture, a damaged profile). Any bytes either read as a time or are refused,
// never undefined behaviour, and a time that was read writes and reads back to itself.
#include <cstdint>
#include <string>

#include "engine/platform/culture.h"

namespace {
const engine::Culture& culture(std::uint8_t pick) {
    // Different date orders, separators, digits and clocks.
    static const engine::Culture cultures[] = {engine::Culture("en_US"), engine::Culture("de_DE"),
                                               engine::Culture("ja_JP"), engine::Culture("ar_EG")};
    return cultures[pick % (sizeof cultures / sizeof cultures[0])];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const engine::Culture& c = culture(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (auto t = c.parseGeneral(text)) {
        const std::string written = c.formatGeneral(*t);
        auto again = c.parseGeneral(written);
        if (!again || c.formatGeneral(*again) != written) __builtin_trap();
    }
    (void)engine::Culture::parseIso(text);
    return 0;
}
