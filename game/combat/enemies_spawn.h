#pragma once
#include <vector>

#include "engine/core/component.h"

namespace ridgeline {

// Switches on the enemy set-up prepared for the chosen level (levels 1 to 30).
class EnemiesSpawn : public engine::Component {
public:
    int levelNumber = 0;
    std::vector<engine::ObjectRef> spawnLevels;  // entry 0: level 1
    void start() override;
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(levelNumber)).field(ENGINE_NAMED(spawnLevels));
    }
};

}  // namespace ridgeline
