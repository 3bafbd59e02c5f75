#pragma once
#include "apps/ridgeline/options.h"

// Builds the engine and the game from the options and runs until the script, the time
// limit or the player ends it. Returns the exit status.
int runSession(const Options& options);
