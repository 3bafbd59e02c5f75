/*
 * A healing handler that holds a reference to its character and leaves the arithmetic to the
 * shared functions in healing.h.
 */
#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_events.h"

namespace gore {

// Heals the character on its own object.
class HealingStarterScript : public engine::Component, public IHealingEventHandler {
public:
    // Looked up in start() and checked on every request, so it may be empty.
    engine::Ref<CharacterSetup> setup;

    void start() override;
    void AddHealth(float amount) override;
    void AddLimbHealth(float amount) override;
    // limbID follows healing_limb; numbers outside it change nothing.
    void AddLimbHealthSelective(float amount, int limbID) override;
    void describe(engine::Describer& d) override { d.field(ENGINE_NAMED(setup)); }
};

}  // namespace gore
