#pragma once
#include <string_view>

namespace ridgeline {

// game/data/levels.json, compiled into the program.
std::string_view levelsJson();

}  // namespace ridgeline
