/*
 * Reports a win when an object on the mineGoal layer enters the trigger, through the manager
 * looked up in start.
 */
#include "game/gore/mine_win.h"

#include "engine/core/object.h"
#include "game/data/layers.h"

using namespace engine;
using namespace gore;

namespace ridgeline {

void MineWin::start() {
    manager = MineLevelManager::of(scene());
}

void MineWin::triggerEnter(Object& other) {
    if (other.layer() != layers::mineGoal) return;
    if (auto* m = manager.get()) m->Win();
}

}  // namespace ridgeline
