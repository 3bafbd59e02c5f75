#pragma once
#include <string>

#include "engine/core/component.h"

namespace ridgeline {

// Creates one character from an object template at this object's place.
class SoldierSpawn : public engine::Component {
public:
    std::string soldier;  // template path
    void start() override;
};

}  // namespace ridgeline
