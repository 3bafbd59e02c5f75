#pragma once
// A test driver for automation scripts and the playtest ("autoplay on|off"): the player
// fights like a human player on a phone. It sees only what its camera shows on a 720p
// screen: a soldier counts as seen when he stands tall enough in pixels in the light
// where he is (night, fog and distance dim him), or for a moment after his muzzle flashes.
// It hears shots and turns to them, sweeps its view when nothing is in sight, notices a
// soldier a reaction time after he shows, turns at a thumb's speed, and aims with an
// error that grows with distance and with the target's movement, so what it measures is
// a player's difficulty, not an aimbot's. It picks targets its guns can reach, walks
// towards the fight along the navigation mesh, takes the gun that fits the distance,
// reloads out of sight, turns to whoever hits it and never stays pinned against a wall.
//
// It works the controls exactly as a player would (look deltas, the stick, the fire,
// reload and switch buttons), so every rule of fire rate, ammunition and reloading
// applies. Nothing in normal play switches it on.
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace shooter {

class EnemyAttack;
class EnemyDamageReceiver;
class Weapon;
class WeaponManager;

// The band of players the playtest stands for; docs/playtest.md gives the numbers.
enum class AutoplaySkill { novice, average, expert };
std::optional<AutoplaySkill> parseAutoplaySkill(std::string_view name);
const char* autoplaySkillName(AutoplaySkill skill);

class Autoplay : public engine::Component {
public:
    // The defaults are the average player's; applySkill sets the other two.
    float reactionTime = 0.25f;  // from a new target appearing (or a shot heard) to acting on it
    float turnSpeed = 260.0f;    // degrees per second at most, as a thumb on the look pad
    float turnGain = 10.0f;      // share of the error corrected per second
    // Aim error (metres at the target, one standard deviation): a base, more per metre
    // of distance and per metre a second of the target's sideways speed.
    float aimError = 0.06f;
    float aimErrorPerMetre = 0.004f;
    float aimErrorPerSpeed = 0.08f;
    float aimTolerance = 0.35f;  // metres off the aim point at which it pulls the trigger
    float checkInterval = 0.1f;
    // Seeing: a soldier's height on a 1280x720 screen, times how well lit and how clear
    // of fog he is, must reach this many pixels for him to be noticed. Once he is being
    // fought, a share of it keeps him in sight (the eye knows where to look).
    float noticePixels = 12.0f;
    float keepShare = 0.6f;
    float flashTime = 0.4f;  // seconds a muzzle flash shows its soldier whatever the light
    // Scanning while nothing is in sight: a sweep either side of the way ahead.
    float scanAngle = 60.0f;      // degrees either side
    float scanPeriod = 3.0f;      // seconds for a full sweep
    float searchDelay = 3.5f;     // seconds of nothing seen or heard before it walks on
    float hearingRange = 150.0f;  // metres at which a shot is still heard
    float hearingMemory = 2.5f;   // seconds a heard shot still draws the eye    // Hurt and under fire: it
                                  // runs to cover this close, ducks there and reloads.
    float coverRadius = 15.0f;
    float coverHealth = 0.5f;  // share of hit points below which it seeks cover
    float coverTime = 3.0f;    // seconds it stays down behind cover

    engine::Object* target() const;
    bool targetVisible() const { return visible_; }
    void applySkill(AutoplaySkill skill);
    AutoplaySkill skill() const { return skill_; }
    // How well a figure at that point stands out in the scene's light and fog, seen from
    // `eye`: 1 in clear daylight, towards 0 in the dark or deep in fog.
    static float visibilityAt(const engine::Scene& scene, const engine::Vec3& eye, const engine::Vec3& at);

    void start() override;
    void update() override;
    void disabled() override;
    void describe(engine::Describer& d) override;

private:
    void release();
    bool visibleFromEye(EnemyDamageReceiver& enemy, engine::Vec3& aimAt) const;
    // Whether the soldier shows enough on screen to be noticed (a tracked one a little less).
    bool noticeable(EnemyDamageReceiver& enemy, bool tracked, double now) const;
    void listenForShots();
    void heardShot(EnemyAttack& attack);
    double lastShotOf(const engine::Object& soldier) const;
    // Where a recent shot was heard from; false when all is quiet.
    bool recentSound(double now, engine::Vec3& from) const;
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
    AutoplaySkill skill_ = AutoplaySkill::average;
    struct Heard {
        engine::ObjectRef soldier;
        engine::Vec3 from{0.0f};
        double time = 0.0;
    };
    std::vector<Heard> heard_;  // the last shot of each soldier heard lately
    std::vector<engine::Ref<EnemyAttack>> listening_;
    double scanStart_ = 0.0;
    double lastCue_ = 0.0;  // when it last saw, heard or felt a soldier
    float scanCentre_ = 0.0f;
    std::mt19937 rng_;
};

// Switches autoplay on or off for the scene's player, playing at `skill`; false when
// there is no player.
bool setAutoplay(engine::Scene& scene, bool on, AutoplaySkill skill = AutoplaySkill::average);

}  // namespace shooter
