#pragma once
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace ridgeline {
class EnergyTimer;
}  // namespace ridgeline

namespace ridgeline::rewards {

// The meter in a top bar: energy with its refill countdown, and cash. `goldText` is the
// bar's existing gold counter, which the meter keeps up to date as well.
EnergyTimer& buildEnergyMeter(engine::Scene& scene, engine::Object& bar, engine::ui::Text* goldText,
                              engine::Object* energyPanel);

}  // namespace ridgeline::rewards
