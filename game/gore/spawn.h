#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/object_template.h"

namespace ridgeline {

// Key J copies another character in at the spawn point.
class Spawn : public engine::Component {
public:
    gore::ObjectTemplate zombie;
    engine::ObjectRef spawnPoint;
    int spawned = 0;  // how many this spawner has made, for the read-out and scripts

    void update() override;
    void SpawnRightZombie();
    void describe(engine::Describer& d) override {
        d.field(ENGINE_NAMED(spawnPoint)).field(ENGINE_NAMED(spawned));
    }
};

}  // namespace ridgeline
