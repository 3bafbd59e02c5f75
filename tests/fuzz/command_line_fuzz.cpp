// The command line: arguments separated by NUL bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/ridgeline/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    Options options;
    if (!parseOptions(args, options)) {
        // What was accepted is within the bounds the session relies on.
        if (options.frames && (*options.frames < 0 || *options.frames > 10'000'000)) __builtin_trap();
        if (options.fixedDt && !(*options.fixedDt >= 0.001 && *options.fixedDt <= 1.0)) __builtin_trap();
        if (options.seconds && !(*options.seconds >= 0 && *options.seconds <= 86400)) __builtin_trap();
    }
    return 0;
}
