#pragma once
#include <string>

#include "engine/base/handle.h"

namespace ridgeline {

// Menu buttons click once through the audio source on the menu camera. Nothing plays when
// the camera or its source is gone.
void playMenuClick(const engine::ObjectRef& cam, const std::string& clip);

}  // namespace ridgeline
