/*
 * Moves a tag from one object to another at start; the old holder loses it first, so the two never
 * share it.
 */
#include "game/presentation/camera_switch.h"

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace ridgeline {

void CameraSwitch::start() {
    if (engine::Object* main = scene().findObjectWithTag("MainCamera")) main->setTag("Stone");
    if (engine::Object* ui = scene().findObjectWithTag("UICam")) ui->setTag("MainCamera");
}

}  // namespace ridgeline
