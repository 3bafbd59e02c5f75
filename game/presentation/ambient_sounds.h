#pragma once
// Three looping ambient beds a battle can choose between, each recognisable at a glance:
// "ambient_birds" (a light breeze with birdsong), "ambient_stream" (running water over
// stones) and "ambient_storm" (a gusting wind with distant thunder).
#include "engine/mixer/clip_library.h"

namespace ridgeline {

engine::Clip ambientBirds();
engine::Clip ambientStream();
engine::Clip ambientStorm();

}  // namespace ridgeline
