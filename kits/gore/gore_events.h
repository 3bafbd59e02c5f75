#pragma once
// The handler interfaces of the gore model. A character sends its events to every enabled
// component of its `target` object that implements one (engine::sendEvent); the healing
// sender does the same with IHealingEventHandler.
#include "engine/base/math.h"

namespace engine {
class Object;
}

namespace gore {

class IGoreHitEventHandler {
public:
    virtual ~IGoreHitEventHandler() = default;
    virtual void OnLimbHit(int limbID) = 0;
};

class IGoreEventHandler {
public:
    virtual ~IGoreEventHandler() = default;
    // The objects are valid for the call only; keep an engine::ObjectRef to hold on to one.
    virtual void OnLimbDeath(int limbID, engine::Object* spawnedLimb, engine::Object* removedLimb,
                             engine::Vec3 attackerPosition, engine::Vec3 attackerDirection) = 0;
    virtual void OnDeath(engine::Object* ragdoll) = 0;
};

class IGoreExplosionEventHandler {
public:
    virtual ~IGoreExplosionEventHandler() = default;
    virtual void OnExplosion(engine::Vec3 position, engine::Vec3 direction) = 0;
};

class IHealingEventHandler {
public:
    virtual ~IHealingEventHandler() = default;
    virtual void AddHealth(float amount) = 0;
    virtual void AddLimbHealth(float amount) = 0;
    virtual void AddLimbHealthSelective(float amount, int limbID) = 0;
};

}  // namespace gore
