#pragma once
// The keys now live with the other shared game data; this keeps work in flight building.
#include "game/data/profile_keys.h"
