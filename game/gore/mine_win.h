/*
 * Declares the goal trigger of the mine level.
 */
#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "game/gore/mine_level_manager.h"

namespace ridgeline {

class MineWin : public engine::Component {
public:
    // Set in start; while it is null, reaching the goal has no effect.
    engine::Ref<MineLevelManager> manager;
    void start() override;
    void triggerEnter(engine::Object& other) override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(manager)); }
};

}  // namespace ridgeline
