#pragma once
#include "engine/core/component.h"

namespace ridgeline {

// Switches on a player object already in the scene.
class SpawnPlayer : public engine::Component {
public:
    engine::ObjectRef player;
    void start() override;
};

}  // namespace ridgeline
