#pragma once
// Three looping ambient beds a battle can choose between, each recognisable at a glance:
// "ambient_birds" (a light breeze with birdsong), "ambient_stream" (running water over
// stones) and "ambient_storm" (a gusting wind with distant thunder).
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

std::vector<Clip> synthesiseAmbientSetups();

}  // namespace engine
