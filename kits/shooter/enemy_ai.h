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

class CharacterMotor;

enum class EnemyState { Patrol, Alert, Attack, Chase, TakeCover, Flank, Search, Dead };
const char* enemyStateName(EnemyState s);

// A soldier's mind. It walks its patrol, is alerted by seeing the player, hearing shots, being
// hit or seeing a squad mate fall, and passes the alert on to the soldiers around it. It
// chases, shoots in bursts (through EnemyAttack), runs for cover (objects tagged "Cover")
// when under fire and peeks out of it to shoot, goes round the player's side when he stays
// put, and flinches when hit. It sees the player within its view distance and field of
// view (or very close) when a ray from its eyes reaches his head, chest or hips.
//
// It walks along paths of the scene's navigation mesh when there is one, with its body's
// CharacterMotor, so it never stands inside a building or a wall.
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
    float coverSearchRadius = 25.0f;
    float coverDistance = 1.4f;  // from the cover object's centre, on the far side
    float coverTime = 10.0f;     // how long it fights from one cover before moving again
    float coverCooldown = 6.0f;  // before it runs for cover again
    float underFireTime = 3.0f;  // a hit or a near miss keeps it "under fire" this long
    float nearMiss = 3.0f;       // a shot aimed this close past it counts as fire at it
    float alertRadius = 40.0f;   // squad mates this close hear its call
    float flinchTime = 0.35f;    // a hit holds its fire this long
    // 0 holds its ground, 1 presses on: how soon it flanks and how far it chases.
    float aggression = 0.5f;
    float flankAfter = 8.0f;      // seconds the player stays put before someone flanks
    float flankDistance = 16.0f;  // from the player, off to his side
    float forgetTime = 10.0f;     // a lost target is searched for this long
    float repathInterval = 1.0f;
    float sightInterval = 0.2f;
    engine::physics::LayerMask sightMask;
    engine::physics::LayerMask groundMask;

    EnemyAI();

    EnemyState state() const { return state_; }
    bool canSeePlayer() const { return seesPlayer_; }
    // Looks for the player now: range, field of view, then rays for line of sight.
    bool lookForPlayer();
    // Whether a ray from the eyes reaches `point` within `distance` (or, with `target`
    // given, first strikes that object or one of its parts).
    bool canSee(const engine::Vec3& point, const engine::Object* target, float distance) const;
    engine::Vec3 eyePosition() const;
    engine::Vec3 lastKnownPosition() const { return lastKnown_; }
    bool isAlive() const;
    // Puts the soldier into alert towards `position` (a shot heard, a hit taken); with
    // `spread` it also calls the soldiers around it.
    void alert(const engine::Vec3& position, bool spread = false);
    bool underFire() const;
    bool inCover() const { return inCover_; }
    const std::vector<engine::Vec3>& path() const { return path_; }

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
    // The next point to walk towards on the way to `target` (the path's next corner).
    engine::Vec3 steer(const engine::Vec3& target);
    bool findCover(engine::Vec3& spot) const;
    bool findFlank(engine::Vec3& spot);
    void onDeath();
    void onHit(const engine::Vec3& from);

    EnemyState state_ = EnemyState::Patrol;
    double stateSince_ = 0.0;
    double nextLook_ = 0.0;
    double lastSeen_ = -1e9;
    double waitUntil_ = 0.0;
    bool seesPlayer_ = false;
    bool inCover_ = false;
    bool pressesOn_ = true;
    double lastCover_ = -1e9;
    double underFireUntil_ = -1e9;
    double flinchUntil_ = -1e9;
    double lastCall_ = -1e9;
    engine::Vec3 flankSpot_{0.0f};
    std::vector<engine::Vec3> path_;
    std::size_t corner_ = 0;
    engine::Vec3 pathGoal_{1e9f};
    double pathTime_ = -1e9;
    std::size_t waypoint_ = 0;
    engine::Vec3 lastKnown_{0.0f};
    engine::Vec3 coverSpot_{0.0f};
    engine::Vec3 home_{0.0f};
    float currentSpeed_ = 0.0f;
    engine::Ref<EnemyAttack> attack_;
    engine::Ref<EnemyDamageReceiver> receiver_;
    engine::Ref<SoldierAnimator> animator_;
    engine::Ref<CharacterMotor> motor_;
    std::mt19937 rng_;
};

}  // namespace shooter
