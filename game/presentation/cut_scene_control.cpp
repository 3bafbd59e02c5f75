/*
 * Picks at start, from the stored level number, which of the scene's object groups are active.
 */
#include "game/presentation/cut_scene_control.h"

#include "engine/core/object.h"
#include "engine/settings/settings.h"
#include "game/data/profile_keys.h"

namespace ridgeline {

void CutSceneControl::start() {
    if (settings().getInt(keys::LevelCount) == 1) {
        engine::setActive(cutscene, true);
        engine::setActive(gameplay, false);
        engine::setActive(env, true);
    } else {
        // env is not touched on this branch and stays as the scene set it.
        engine::setActive(cutscene, false);
        engine::setActive(gameplay, true);
    }
}

}  // namespace ridgeline
