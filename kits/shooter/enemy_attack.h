#pragma once
#include <random>
#include <string>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/hook.h"

namespace shooter {

class FirstPersonController;

// A soldier's rifle: while `firing` is set it shoots at the player in bursts. Whether a shot
// hits is decided by the odds below, then a real ray is fired at the point chosen, so cover
// still stops it. Each hit takes `damage` hit points from the player.
class EnemyAttack : public engine::Component {
public:
    float damage = 3.0f;  // per shot that hits
    float fireInterval = 0.13f;
    int burstMin = 3;
    int burstMax = 6;
    float burstPauseMin = 0.9f;
    float burstPauseMax = 1.8f;
    float range = 70.0f;
    // Chance to hit: `accuracy` close by, minus `accuracyFalloff` per metre, less when the
    // player or the soldier is moving, never below `minimumAccuracy`.
    float accuracy = 0.8f;
    float accuracyFalloff = 0.012f;
    float targetMovingPenalty = 0.25f;
    float selfMovingPenalty = 0.3f;
    float minimumAccuracy = 0.05f;
    engine::physics::LayerMask shotLayers;
    std::string fireSound = "shot_enemy";
    engine::ObjectRef muzzle;
    engine::ObjectRef muzzleFlash;

    bool firing = false;  // set by the behaviour
    bool moving = false;  // set by the behaviour

    // Extension point: after the kit's own start.
    Hook<EnemyAttack&> onStart;
    Hook<EnemyAttack&> onShot;

    EnemyAttack();

    float hitChance(float distance, bool targetMoving, bool selfMoving) const;
    int shotsFired() const { return shots_; }
    int hits() const { return hits_; }

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void shoot(FirstPersonController& target);
    std::mt19937 rng_;
    double nextShot_ = 0.0;
    int burstLeft_ = 0;
    double flashUntil_ = 0.0;
    int shots_ = 0;
    int hits_ = 0;
};

}  // namespace shooter
