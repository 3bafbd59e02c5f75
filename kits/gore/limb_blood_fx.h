#pragma once
#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "kits/gore/gore_events.h"

namespace gore {

// Switches on the stump blood of the living character at a fresh cut.
class LimbBloodFX : public engine::Component, public IGoreEventHandler {
public:
    engine::ObjectRef headBlood, rightHandBlood, leftHandBlood, rightLegBlood, leftLegBlood, rightUpperBlood,
        leftUpperBlood, rightForArmBlood, leftForArmBlood, upperBodyBlood, extra1Blood, extra2Blood,
        extra3Blood, extra4Blood;

    void OnLimbDeath(int limbID, engine::Object* spawnedLimb, engine::Object* removedLimb,
                     engine::Vec3 attackerPosition, engine::Vec3 attackerDirection) override;
    void OnDeath(engine::Object* ragdoll) override;
    void describe(engine::Describer& d) override;
};

}  // namespace gore
