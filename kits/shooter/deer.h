#pragma once
#include <random>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/squad.h"

namespace shooter {

class EnemyDamageReceiver;
class SoldierAnimator;

// A deer: grazes and wanders about its home, and bolts away from the player when he comes
// near, when a shot is heard, or when it is hit. It dies like a soldier, through its
// EnemyDamageReceiver.
class Deer : public engine::Component, public ShotListener {
public:
    float wanderRadius = 20.0f;
    float walkSpeed = 1.2f;
    float fleeSpeed = 8.5f;
    float fleeTime = 5.0f;
    float fleeDistance = 18.0f;  // the player closer than this scares it
    engine::physics::LayerMask groundMask;

    Deer();

    bool isFleeing() const;
    bool isAlive() const;
    void scare(const engine::Vec3& from);

    void hearShot(const engine::Vec3& origin, engine::Object* shooter) override;
    void enabled() override;
    void disabled() override;
    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void pickWanderTarget();
    void snapToGround();
    engine::Vec3 home_{0.0f};
    engine::Vec3 target_{0.0f};
    engine::Vec3 threat_{0.0f};
    double fleeUntil_ = -1.0;
    double waitUntil_ = 0.0;
    bool dead_ = false;
    engine::Ref<EnemyDamageReceiver> receiver_;
    engine::Ref<SoldierAnimator> animator_;
    std::mt19937 rng_;
};

}  // namespace shooter
