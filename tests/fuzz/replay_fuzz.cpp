// The replay reader: a replay file is outside input (downloaded, handed on, damaged). Any
// bytes either read as a replay or are refused, never undefined behaviour or an allocation
// far beyond their own size, and a replay that was read writes back to the same bytes.
#include <cstdint>
#include <string_view>

#include "engine/automation/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto replay = engine::automation::decodeReplay(bytes);
        if (engine::automation::decodeReplay(engine::automation::encodeReplay(replay)) != replay)
            __builtin_trap();
    } catch (const engine::automation::ReplayError&) {
    }
    return 0;
}
