#pragma once
// Ridgeline's sounds, synthesised so that no sound files ship with the game:
// "click", "bonus", "shot_rifle", "shot_shotgun", "shot_sniper", "shot_pistol", "shot_carbine",
// "shot_lmg", "shot_shotgun_auto", "shot_enemy",
// "impact_metal", "impact_flesh", "step1", "step2", and the loops "ambient_wind",
// "ambient_night", "ambient_birds", "ambient_stream", "ambient_storm", "music_menu",
// "music_battle" (play those with loop = true). The shooter kit only names the clips it
// plays (a weapon's fireSound, say) and the game chooses them, so the kit's shots are
// registered here with the rest.
#include <string>
#include <vector>

#include "engine/mixer/mixer.h"

namespace ridgeline {

// Names of the clips that are made to loop seamlessly.
const std::vector<std::string>& gameLoopNames();
// Every sound by name, in the order they are registered.
const std::vector<engine::NamedClipRecipe>& gameSoundRecipes();
// All of them, freshly synthesised.
std::vector<engine::Clip> synthesiseGameSounds();
void registerGameSounds(engine::Audio& audio);

}  // namespace ridgeline
