#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "kits/shooter/hook.h"

namespace shooter {

class WeaponManager;

enum class WeaponKind { Pistol, SubmachineGun, AssaultRifle, Shotgun, SniperRifle };
const char* weaponKindName(WeaponKind kind);

// One gun of the player's: a slot of the WeaponManager, on an object under the camera.
// It fires hitscan shots from the camera along the view, with a spray that grows while
// firing and settles when the trigger is let go, kicks the view, and reloads from its
// reserve. Only the held weapon's object is active.
class Weapon : public engine::Component {
public:
    WeaponKind kind = WeaponKind::AssaultRifle;
    std::string displayName = "Rifle";
    bool carried = false;  // the player has it and can switch to it
    int damage = 20;       // per hit, before the body part's multiplier

    float fireRate = 10.0f;  // shots per second
    bool automatic = true;   // keeps firing while the control is held
    int pellets = 1;         // rays per shot (shotguns)
    int magazineSize = 30;
    int ammoInMagazine = 30;
    int reserveAmmo = 120;
    float reloadTime = 2.0f;
    float range = 150.0f;
    float spread = 0.004f;        // base inaccuracy standing still: offset per unit of forward distance
    float sprayPerShot = 0.006f;  // added to the spray by every shot
    float maxSpray = 0.05f;
    float sprayRecovery = 0.12f;    // spray removed per second without firing
    float aimSpreadFactor = 0.5f;   // aiming down the sights tightens the spray
    float moveSpreadFactor = 2.0f;  // firing on the move widens it
    float recoil = 0.8f;            // degrees of view kick per shot
    float recoilSide = 0.25f;       // sideways kick, as a share of the upward one
    float recoilRecovery = 6.0f;    // how quickly this weapon's kick settles, per second
    // Damage per hit falls off with distance: full up to falloffStart, then linearly to
    // falloffFactor of it at `range`. A falloffStart at or beyond the range means none.
    float falloffStart = 1000.0f;
    float falloffFactor = 1.0f;
    float impactForce = 60.0f;
    float hearingRadius = 55.0f;  // soldiers this close hear the shot
    float raiseTime = 0.35f;      // after switching to it, before it fires
    bool scope = false;           // a sniper scope: aiming zooms the view
    float scopeFieldOfView = 15.0f;
    float aimFieldOfView = 45.0f;
    engine::physics::LayerMask bulletLayers;
    std::vector<std::string> hitTags{"Metal", "Flesh", "HitBox"};  // what automatic fire shoots at
    std::string fireSound = "shot_rifle";
    std::string reloadSound = "click";
    std::string emptySound = "click";

    engine::ObjectRef muzzle;       // where the flash and tracers start
    engine::ObjectRef muzzleFlash;  // shown for a moment at each shot
    engine::ObjectRef model;        // the view model, kicked back by each shot

    Hook<Weapon&> onFire;
    // What one shot did, for the screen and the sounds that tell the player.
    struct ShotResult {
        bool hitCharacter = false;  // struck a soldier or an animal that still lived
        bool headshot = false;      // on a body part that counts at least double
        bool killed = false;        // and that hit killed it
        bool beyondRange = false;   // nothing within range: the shot fell short
        engine::Vec3 end{0.0f};     // where it stopped
    };
    Hook<Weapon&, const ShotResult&> onShotResult;

    Weapon();

    // Fires once if the rate, the magazine and any reload allow it: exactly what pressing
    // the fire control does. Returns whether a shot went off.
    bool tryFire();
    // Starts a reload if the magazine is not full and there is ammunition in reserve.
    bool reload();
    bool isReloading() const { return reloading_; }
    float reloadProgress() const;
    bool isReady() const;  // raised, not reloading
    // Damage one hit (one pellet) does at a distance, after the falloff; 0 beyond the range.
    float damageAt(float distance) const;
    // The cone the next shot leaves in: the base spread for standing, moving or aiming.
    float spreadFor(bool moving, bool aiming) const;
    int shotsFired() const { return shotsFired_; }
    float currentSpray() const { return spray_; }
    engine::Vec3 sprayOffset() const { return sprayOffset_; }

    // Automatic fire's ray: from the camera's forward axis, as far in front of the camera
    // as the point 0.8 above the player object is from it, along the camera's forward plus
    // the current spray offset.
    bool automaticFireRay(engine::Vec3& origin, engine::Vec3& direction) const;
    // Whether that ray's first hit carries one of the hit tags.
    bool automaticFireSeesTarget();

    void created() override;
    void enabled() override;
    void disabled() override;
    void update() override;
    void describe(engine::Describer& d) override;

private:
    WeaponManager* manager() const;
    engine::Object* cameraObject() const;
    engine::Object* playerObject() const;
    void shoot();
    void finishReload();
    void hit(const engine::physics::RaycastHit& h, const engine::Vec3& dir, const engine::Vec3& from,
             ShotResult& result);

    bool reloading_ = false;
    double reloadEnds_ = 0.0;
    double nextShot_ = 0.0;
    double readyAt_ = 0.0;
    double flashUntil_ = 0.0;
    float kick_ = 0.0f;
    float spray_ = 0.0f;
    engine::Vec3 sprayOffset_{0.0f};
    int shotsFired_ = 0;
    bool triggerWasHeld_ = false;
    engine::Vec3 modelRest_{0.0f};
    bool modelRestKnown_ = false;
    std::mt19937 rng_;
};

}  // namespace shooter
