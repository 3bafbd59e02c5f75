#pragma once
#include "game/app/menu_build.h"

namespace ridgeline {

// The menu's presentation and quality pieces, added once its screens exist: the quality
// settings manager and the resolution adjuster (which puts the native resolution back),
// the frame cap, the music switch, the typewriter title and loading-screen tips, and the
// share button.
void addMenuPresentation(app::MenuBuild& b);

}  // namespace ridgeline
