/*
 * Links the gore kit's explosion event to the level's outcome: start fills the manager reference,
 * and OnExplosion uses it.
 */
#pragma once
#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "game/gore/mine_level_manager.h"
#include "kits/gore/gore_events.h"

namespace ridgeline {

// On the character: an explosion loses the level.
class ExplodeCharacter : public engine::Component, public gore::IGoreExplosionEventHandler {
public:
    engine::Ref<MineLevelManager> manager;
    void start() override;
    // Position and direction are ignored; without a manager nothing happens.
    void OnExplosion(engine::Vec3 position, engine::Vec3 direction) override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(manager)); }
};

}  // namespace ridgeline
