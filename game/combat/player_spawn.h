#pragma once
#include <string>

#include "engine/core/component.h"

namespace ridgeline {

// Creates the player from an object template at this object's place.
class PlayerSpawn : public engine::Component {
public:
    std::string player;  // template path
    void start() override;
};

}  // namespace ridgeline
