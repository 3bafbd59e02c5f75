#pragma once
#include <random>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/squad.h"

namespace shooter {

class EnemyAttack;
class EnemyDamageReceiver;
class SoldierAnimator;
class FirstPersonController;

enum class EnemyState { Patrol, Alert, Attack, Chase, TakeCover, Search, Dead };
const char* enemyStateName(EnemyState s);

// A soldier's mind. It walks its patrol, is alerted by seeing the player or hearing shots,
// chases, shoots in bursts (through EnemyAttack) and, once hurt, runs for cover (objects
// tagged "Cover") and fires from there. It sees the player only within its view distance
// and field of view (or very close), and only with a clear line of sight.
class EnemyAI : public engine::Component, public ShotListener {
public:
    std::vector<engine::Vec3> waypoints;  // patrol route, walked in a loop
    float walkSpeed = 1.6f;
    float runSpeed = 3.8f;
    float turnSpeed = 300.0f;  // degrees per second
    float viewDistance = 70.0f;
    float fieldOfView = 140.0f;  // degrees
    float closeRange = 5.0f;     // felt, not seen: any direction
    float eyeHeight = 1.62f;
    float attackRange = 50.0f;
    float reactionTime = 0.6f;  // from noticing to firing
    float coverSearchRadius = 18.0f;
    float coverDistance = 1.3f;        // from the cover object's centre, on the far side
    float coverHealthFraction = 0.6f;  // runs for cover once below this share of hit points
    float forgetTime = 10.0f;          // a lost target is searched for this long
    float sightInterval = 0.2f;
    engine::physics::LayerMask sightMask;
    engine::physics::LayerMask groundMask;

    EnemyAI();

    EnemyState state() const { return state_; }
    bool canSeePlayer() const { return seesPlayer_; }
    // Looks for the player now: range, field of view, then a ray for line of sight.
    bool lookForPlayer();
    engine::Vec3 eyePosition() const;
    engine::Vec3 lastKnownPosition() const { return lastKnown_; }
    bool isAlive() const;
    // Puts the soldier into alert towards `position` (a shot heard, a hit taken).
    void alert(const engine::Vec3& position);

    void hearShot(const engine::Vec3& origin, engine::Object* shooter) override;
    void enabled() override;
    void disabled() override;
    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    void setState(EnemyState s);
    void think(float dt);
    // Walks or runs towards `target` over the ground; true once within `within`.
    bool moveTo(const engine::Vec3& target, float speed, float within, float dt);
    void face(const engine::Vec3& point, float dt);
    void snapToGround();
    bool findCover(engine::Vec3& spot) const;
    void onDeath();

    EnemyState state_ = EnemyState::Patrol;
    double stateSince_ = 0.0;
    double nextLook_ = 0.0;
    double lastSeen_ = -1e9;
    double waitUntil_ = 0.0;
    bool seesPlayer_ = false;
    bool inCover_ = false;
    bool tookCover_ = false;
    std::size_t waypoint_ = 0;
    engine::Vec3 lastKnown_{0.0f};
    engine::Vec3 coverSpot_{0.0f};
    engine::Vec3 home_{0.0f};
    engine::Vec3 dodge_{0.0f};
    double dodgeUntil_ = 0.0;
    float groundProbe_ = 0.0f;
    float currentSpeed_ = 0.0f;
    engine::Ref<EnemyAttack> attack_;
    engine::Ref<EnemyDamageReceiver> receiver_;
    engine::Ref<SoldierAnimator> animator_;
    std::mt19937 rng_;
};

}  // namespace shooter
