#pragma once
// The game's sounds, synthesised at start so that no sound files ship with it:
// "click", "bonus", "shot_rifle", "shot_shotgun", "shot_sniper", "shot_enemy",
// "impact_metal", "impact_flesh", "step1", "step2", and the loops "ambient_wind",
// "ambient_night", "ambient_birds", "ambient_stream", "ambient_storm", "music_menu",
// "music_battle" (play those with loop = true).
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

// Names of the clips that are made to loop seamlessly.
const std::vector<std::string>& builtInLoopNames();
// All built-in clips, freshly synthesised.
std::vector<Clip> synthesiseBuiltInClips();
void registerBuiltInClips(Audio& audio);

}  // namespace engine
