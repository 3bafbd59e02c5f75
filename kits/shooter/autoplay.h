#pragma once
// A test driver for automation scripts and the playtest ("autoplay on|off"): the player
// fights like a good human player on a phone. It notices a soldier a quarter second after
// he comes into view, turns at a thumb's speed, and aims with an error that grows with
// distance and with the target's movement, so what it measures is a player's difficulty,
// not an aimbot's. It picks targets its guns can reach, walks to the others along the
// navigation mesh, takes the gun that fits the distance, reloads out of sight, turns to
// whoever hits it and never stays pinned against a wall.
//
// It works the controls exactly as a player would (look deltas, the stick, the fire,
// reload and switch buttons), so every rule of fire rate, ammunition and reloading
// applies. Nothing in normal play switches it on.
#include <random>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace shooter {

class EnemyDamageReceiver;
class Weapon;
class WeaponManager;

class Autoplay : public engine::Component {
public:
    float reactionTime = 0.25f;  // from a new target appearing to tracking it
    float turnSpeed = 260.0f;    // degrees per second at most, as a thumb on the look pad
    float turnGain = 10.0f;      // share of the error corrected per second
    // Aim error (metres at the target, one standard deviation): a base, more per metre
    // of distance and per metre a second of the target's sideways speed.
    float aimError = 0.06f;
    float aimErrorPerMetre = 0.004f;
    float aimErrorPerSpeed = 0.08f;
    float aimTolerance = 0.35f;  // metres off the aim point at which it pulls the trigger
    float checkInterval = 0.1f;
    // Hurt and under fire: it runs to cover this close, ducks there and reloads.
    float coverRadius = 15.0f;
    float coverHealth = 0.5f;  // share of hit points below which it seeks cover
    float coverTime = 3.0f;    // seconds it stays down behind cover

    engine::Object* target() const;
    bool targetVisible() const { return visible_; }
    // Runs of the same battle differ only through this.
    void seed(unsigned value) { rng_.seed(value); }

    void start() override;
    void update() override;
    void disabled() override;
    void describe(engine::Describer& d) override;

private:
    void release();
    bool visibleFromEye(EnemyDamageReceiver& enemy, engine::Vec3& aimAt) const;
    void chooseTarget(WeaponManager* weapons);
    float bestReach(WeaponManager* weapons) const;
    int slotFor(WeaponManager& weapons, float distance) const;
    // Turns the view towards yaw/pitch at the thumb's speed; returns the remaining error.
    engine::Vec2 turnTowards(float yaw, float pitch, float dt);
    float walkAlongPath(const engine::Vec3& goal, float& strafe);
    bool findCover(const engine::Vec3& threat, engine::Vec3& spot) const;
    // Runs to cover and ducks; true while that takes over the controls.
    bool takeCover(double now, float dt);

    engine::ObjectRef target_;
    engine::ObjectRef tracked_;  // the target whose reaction time has passed
    engine::Vec3 aimAt_{0.0f};
    engine::Vec3 aimOffset_{0.0f};
    engine::Vec3 lastTargetPos_{0.0f};
    engine::Vec3 targetVelocity_{0.0f};
    double nextOffset_ = 0.0;
    double seenSince_ = 0.0;
    bool visible_ = false;
    double nextCheck_ = 0.0;
    std::vector<engine::Vec3> path_;
    std::size_t corner_ = 0;
    double pathTime_ = -1e9;
    engine::Vec3 pathGoal_{1e9f};
    engine::Vec3 lastPosition_{0.0f};
    double stuckSince_ = 0.0;
    float strafe_ = 0.0f;
    bool switchHeld_ = false;
    bool reloadHeld_ = false;
    bool firing_ = false;
    bool seekingCover_ = false;
    engine::Vec3 coverSpot_{0.0f};
    double coverUntil_ = -1.0;
    double nextCover_ = 0.0;
    float aimErrorNow_ = 0.0f;
    std::mt19937 rng_{12345u};
};

// Switches autoplay on or off for the scene's player; false when there is no player.
bool setAutoplay(engine::Scene& scene, bool on);

}  // namespace shooter
