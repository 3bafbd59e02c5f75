#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/app/profile_notice.h"

namespace ridgeline::app {

// The notice's dialog over the menu canvas, hidden; returns its controller.
ProfileNotice& buildProfileNotice(engine::Scene& scene, engine::Object& canvas, engine::Object& controllers);

}  // namespace ridgeline::app
