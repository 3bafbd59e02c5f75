// The level data loader: any text either loads as a valid campaign or is refused with a
// message, never undefined behaviour.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "game/data/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto campaign =
            ridgeline::level_data::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& level : campaign.levels) {
            if (level.enemiesNumber != level.killable()) __builtin_trap();
            if (!campaign.environment(level.environment)) __builtin_trap();
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
