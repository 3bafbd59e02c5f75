/*
 * Sets dissolve at start without calling begin, then advances the sweep through sweepOwnObject
 * every update.
 */
#include "kits/gore/dissolve_on_scene_load.h"

using namespace engine;

namespace gore {

void DissolveOnSceneLoad::start() {
    dissolve = true;
}

void DissolveOnSceneLoad::update() {
    sweepOwnObject(-0.5f);
}

void DissolveOnSceneLoad::describe(Describer& d) {
    d.field(ENGINE_NAMED(sliceAmount)).field(ENGINE_NAMED(dissolve));
}

}  // namespace gore
