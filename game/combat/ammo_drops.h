#pragma once
#include "engine/core/object.h"

namespace ridgeline {

// Every soldier under `root` drops a pouch of ammunition where he falls.
void attachAmmoDrops(engine::Object& root);

}  // namespace ridgeline
