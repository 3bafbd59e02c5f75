/*
 * Switches the music object off at start if the stored sound setting is 0, and never switches it
 * on.
 */
#include "game/presentation/game_sound.h"

#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void GameSound::start() {
    if (settings().getInt(keys::Sound) == 0) engine::setActive(music, false);
}

}  // namespace ridgeline
