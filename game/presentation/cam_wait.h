#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Gives the player the controls two seconds into the battle, once the scene has settled:
// enables the shooter kit's player re-configuration on the same object.
class CamWait : public engine::Component {
public:
    void start() override;

private:
    engine::Routine enableLater();
};

}  // namespace ridgeline
