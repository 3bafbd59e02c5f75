#pragma once
#include <string_view>

// game/data/levels.json, compiled into the program.
std::string_view levelsJson();
