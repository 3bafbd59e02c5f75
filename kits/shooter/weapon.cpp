/*
 * Runs a held gun from trigger to impact. Each update finishes a due reload, reads the input, and
 * lets tryFire decide whether a shot is allowed; shoot then casts the rays, and hit deals the
 * damage and fills in the result. Readiness, cadence and reloading are kept as clock times
 * compared with now, so nothing counts down. Spray grows with each shot and settles between them,
 * bending both the bullets and the automatic-fire ray. Update also poses the model from the kick,
 * the reload and the raise.
 */
#include "kits/shooter/weapon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/effects.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/player_input.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Vec3;
namespace physics = engine::physics;

// There is no default case, so a compiler can warn about a kind left out; the last return serves
// values outside the enum.
const char* weaponKindName(WeaponKind kind) {
    switch (kind) {
        case WeaponKind::Pistol:
            return "Pistol";
        case WeaponKind::SubmachineGun:
            return "SubmachineGun";
        case WeaponKind::AssaultRifle:
            return "AssaultRifle";
        case WeaponKind::Shotgun:
            return "Shotgun";
        case WeaponKind::SniperRifle:
            return "SniperRifle";
    }
    return "Weapon";
}

Weapon::Weapon() : bulletLayers(layers::shots) {}

void Weapon::created() {
    // Spread and kick from the battle's seed: each gun its own, the same on a replay.
    rng_.seed(engine().random().next("weapon"));
}

WeaponManager* Weapon::manager() const {
    return object().getComponentInParent<WeaponManager>();
}

engine::Object* Weapon::cameraObject() const {
    if (auto* m = manager(); m && m->cameraObject) return m->cameraObject.get();
    return object().parent();
}

// Without a manager that names the player, the top of the weapon's own hierarchy stands in, which
// is the weapon itself if it has no parent. Ray queries use the result to ignore the shooter.
engine::Object* Weapon::playerObject() const {
    if (auto* m = manager(); m && m->playerObject) return m->playerObject.get();
    engine::Object* o = &object();
    while (o->parent()) o = o->parent();
    return o;
}

void Weapon::enabled() {
    // Taken in hand: it has to come up before it fires, and a reload it was in is lost.
    readyAt_ = clock().time() + raiseTime;
    reloading_ = false;
    triggerWasHeld_ = true;  // a press that selected it does not also fire it
    if (auto* m = model.get()) {
        // The rest position is read only once: on a later enable the model may still be displaced
        // by a kick or a reload, and that offset would become permanent.
        if (!modelRestKnown_) modelRest_ = m->local().position;
        modelRestKnown_ = true;
    }
}

void Weapon::disabled() {
    reloading_ = false;
    if (auto* f = muzzleFlash.get()) f->setActive(false);
}

bool Weapon::isReady() const {
    return !reloading_ && clock().time() >= readyAt_;
}

// Full damage up to falloffStart, then a straight line down to falloffFactor at range, and nothing
// past it. With damage 40, falloff from 50 to 100 and factor 0.5, a hit at 75 has t 0.5 and deals
// 30. A falloffStart at or beyond range skips the division, which could otherwise be by zero.
float Weapon::damageAt(float distance) const {
    if (distance > range) return 0.0f;
    const float full = static_cast<float>(damage);
    if (distance <= falloffStart || falloffStart >= range) return full;
    const float t = (distance - falloffStart) / (range - falloffStart);
    return full * (1.0f + (falloffFactor - 1.0f) * std::clamp(t, 0.0f, 1.0f));
}

float Weapon::spreadFor(bool moving, bool aiming) const {
    // Aiming wins over moving: a player who walks while aiming is already slowed to a creep.
    if (aiming) return spread * aimSpreadFactor;
    return moving ? spread * moveSpreadFactor : spread;
}

// Reads 1 when no reload is running. With a reloadTime of 2 that ends at 12, the time 10.5 gives 1
// - 1.5 / 2 = 0.25.
float Weapon::reloadProgress() const {
    if (!reloading_ || reloadTime <= 0.0f) return 1.0f;
    return std::clamp(1.0f - static_cast<float>(reloadEnds_ - clock().time()) / reloadTime, 0.0f, 1.0f);
}

// Only starts the clock. Rounds move in finishReload, so a reload cut short by putting the weapon
// away costs no ammunition.
bool Weapon::reload() {
    if (reloading_ || ammoInMagazine >= magazineSize || reserveAmmo <= 0) return false;
    reloading_ = true;
    reloadEnds_ = clock().time() + std::max(reloadTime, 0.0f);
    if (!reloadSound.empty()) engine().audio().play(reloadSound, 0.6f);
    return true;
}

void Weapon::finishReload() {
    reloading_ = false;
    // A magazine of 30 holding 12 wants 18; with 10 in reserve it takes 10 and ends at 22 and 0.
    // The clamps keep an overfull magazine or a negative reserve from moving rounds backwards.
    int want = std::max(0, magazineSize - ammoInMagazine);
    int take = std::min(want, std::max(reserveAmmo, 0));
    ammoInMagazine += take;
    reserveAmmo -= take;
}

bool Weapon::tryFire() {
    if (!isActiveAndEnabled() || !isReady()) return false;
    if (auto* m = manager(); m && (m->isSwitching() || m->isHolstered())) return false;
    const double now = clock().time();
    if (now < nextShot_) return false;
    if (ammoInMagazine <= 0) {
        // An empty magazine starts a reload by itself. If that is refused for want of reserve, the
        // click also pushes nextShot_ on, so a held trigger clicks about three times a second
        // instead of every frame.
        if (!reload()) {
            if (!emptySound.empty()) engine().audio().play(emptySound, 0.5f);
            nextShot_ = now + 0.3;
        }
        return false;
    }
    // Fire rate counts from when the last shot was due, so a frame rate that does not divide
    // the rate loses no shots over a burst.
    double interval = fireRate > 0.0f ? 1.0 / fireRate : 0.1;
    if (nextShot_ < now - interval) nextShot_ = now;  // the trigger rested: a new cadence
    // At 10 shots a second, a shot due at 5.00 but fired at 5.03 makes the next due at 5.10, not
    // 5.13. Fired at 5.20, the line above has already moved the due time to 5.20, so the next is
    // 5.30 and no backlog is fired off.
    nextShot_ += interval;
    shoot();
    return true;
}

bool Weapon::automaticFireRay(Vec3& origin, Vec3& direction) const {
    engine::Object* cam = cameraObject();
    engine::Object* player = playerObject();
    if (!cam || !player) return false;
    Vec3 camPos = cam->worldPosition();
    Vec3 forward = cam->forward();
    // Starts the ray as far ahead of the camera as the player's body is, so that with a camera
    // behind him, things between the two are not taken for the target.
    float ahead = glm::distance(player->worldPosition() + Vec3(0.0f, 0.8f, 0.0f), camPos);
    origin = camPos + forward * ahead;
    direction = forward + sprayOffset_;
    return true;
}

// Only the first thing struck counts, so a wall in front of a target holds the fire.
bool Weapon::automaticFireSeesTarget() {
    Vec3 origin, direction;
    if (!automaticFireRay(origin, direction)) return false;
    physics::RaycastHit h;
    physics::QueryFilter filter{bulletLayers, physics::TriggerQuery::Ignore, playerObject()};
    if (!physics::PhysicsWorld::of(scene()).raycast(origin, direction, range, h, filter)) return false;
    const std::string& tag = h.object()->tag();
    return std::find(hitTags.begin(), hitTags.end(), tag) != hitTags.end();
}

void Weapon::update() {
    const double now = clock().time();
    const float dt = clock().deltaTime();
    // Comes before the trigger is read, so a reload that ends this frame can be followed by a shot
    // in the same frame.
    if (reloading_ && now >= reloadEnds_) finishReload();

    WeaponManager* m = manager();
    PlayerInput in(engine());
    bool held = in.fireHeld();
    // A semi-automatic needs the trigger let go between shots; an automatic counts a held trigger
    // as a press each frame and leaves the pace to tryFire.
    bool pressed = held && (!triggerWasHeld_ || automatic);
    triggerWasHeld_ = held;
    if (m && m->isAutomaticFire() && automaticFireSeesTarget()) pressed = true;

    bool fired = false;
    if (pressed) fired = tryFire();
    // After the shot on purpose: a full magazine refuses a reload, but one that has just fired its
    // first round accepts it.
    if (in.reloadDown()) reload();

    // The spray settles while the trigger rests; the offset shrinks with it.
    if (!fired && spray_ > 0.0f && dt > 0.0f) {
        // Both shrink by the same ratio and reach zero together: spray 0.04 with recovery 0.1 over
        // 0.1 s drops to 0.03, and the offset is scaled by 0.75.
        float before = spray_;
        spray_ = std::max(0.0f, spray_ - sprayRecovery * dt);
        sprayOffset_ *= before > 0.0f ? spray_ / before : 0.0f;
    }

    if (auto* flash = muzzleFlash.get()) flash->setActive(now < flashUntil_);
    if (auto* mdl = model.get(); mdl && modelRestKnown_) {
        kick_ = std::max(0.0f, kick_ - dt * 0.6f);
        // Half a sine wave: nothing at either end of the reload, 0.12 down at the middle. All
        // offsets are added to the stored rest position, so they cannot pile up from frame to
        // frame.
        float lower = reloading_ ? std::sin(reloadProgress() * 3.14159f) * 0.12f : 0.0f;
        float raise =
            std::clamp(static_cast<float>(readyAt_ - now) / std::max(raiseTime, 0.01f), 0.0f, 1.0f) * 0.25f;
        mdl->local().position = modelRest_ + Vec3(0.0f, -lower - raise, kick_);
        mdl->local().rotation = engine::eulerDegrees(kick_ * 60.0f - lower * 120.0f, 0.0f, 0.0f);
    }
}

void Weapon::shoot() {
    --ammoInMagazine;
    ++shotsFired_;
    engine::Object* cam = cameraObject();
    engine::Object* player = playerObject();
    if (!cam) return;
    Vec3 from = cam->worldPosition();
    Vec3 forward = cam->forward();
    Vec3 right = cam->right();
    Vec3 up = cam->up();
    WeaponManager* m = manager();
    const bool aiming = m && m->isAiming();
    float tighten = aiming ? aimSpreadFactor : 1.0f;
    const auto* walker = player ? player->getComponent<FirstPersonController>() : nullptr;
    const bool moving = walker && walker->isMoving();
    const float cone = spreadFor(moving, aiming);

    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // A random point in a circle of radius r across the view. Points in the corners of the square
    // are drawn again, since keeping them would favour the diagonals.
    auto disc = [&](float r) {
        float x, y;
        do {
            x = unit(rng_);
            y = unit(rng_);
        } while (x * x + y * y > 1.0f);
        return right * (x * r) + up * (y * r);
    };

    physics::PhysicsWorld& world = physics::PhysicsWorld::of(scene());
    physics::QueryFilter filter{bulletLayers, physics::TriggerQuery::Ignore, player};
    // Rays leave from the camera so that shots land where the view points; the muzzle only gives
    // the tracers their start.
    Vec3 muzzlePos = muzzle ? muzzle->worldPosition() : from + forward * 0.5f;
    const int rays = std::max(1, pellets);
    ShotResult result;
    bool anyStruck = false;
    for (int i = 0; i < rays; ++i) {
        // A single bullet uses half the cone, pellets all of it. The offsets are slopes against
        // the unit forward vector: 0.02 is about 1 m at 50 m.
        Vec3 dir = glm::normalize(forward + sprayOffset_ + disc(cone * (rays > 1 ? 1.0f : 0.5f)));
        physics::RaycastHit h;
        Vec3 end = from + dir * range;
        if (world.raycast(from, dir, range, h, filter)) {
            end = h.point;
            anyStruck = true;
            hit(h, dir, from, result);
        } else if (i == 0) {
            // The shot ends at the weapon's reach: a puff there shows that it fell short.
            shooter::missPuff(scene(), end);
        }
        if (i == 0) result.end = end;
        if (i == 0 || i % 3 == 0) shooter::tracer(scene(), muzzlePos, end);
    }
    // Any surface struck by any pellet clears this, not only a character.
    result.beyondRange = !anyStruck;

    // The next shot strays further, up to the weapon's limit.
    spray_ = std::min(maxSpray, spray_ + sprayPerShot);
    // Drawn after the rays, so it bends the next shot and not this one; a shot from a settled
    // weapon has no spray offset.
    sprayOffset_ = disc(spray_ * tighten);

    flashUntil_ = clock().time() + 0.05;
    if (auto* flash = muzzleFlash.get()) {
        flash->setActive(true);
        flash->local().rotation = engine::eulerDegrees(0.0f, 0.0f, unit(rng_) * 90.0f);
    }
    kick_ = std::min(0.08f, kick_ + 0.03f);
    if (player)
        if (auto* look = player->getComponent<LookControl>()) {
            // The view settles at the held weapon's pace: a light carbine is back on target
            // before the next shot, a machine gun climbs through a burst.
            look->recoilRecovery = recoilRecovery;
            look->addRecoil(recoil * tighten, unit(rng_) * recoil * recoilSide);
        }
    if (!fireSound.empty()) engine().audio().play(fireSound, 0.8f);
    Squad::of(scene()).reportShot(from, hearingRadius, player);
    // The callbacks come last, when ammunition, spray and result are final for this shot.
    onFire(*this);
    onShotResult(*this, result);
}

void Weapon::hit(const physics::RaycastHit& h, const Vec3& dir, const Vec3& from, ShotResult& result) {
    engine::Object* target = h.object();
    engine::Object* player = playerObject();
    shooter::impact(scene(), h.point, h.normal, shooter::surfaceOf(target->tag()));
    const float amount = damageAt(h.distance);
    // Called for every pellet that reaches a character, so flags are only ever raised. The caller
    // reads `wasAlive` before dealing damage: the pellet that kills still counts, while later ones
    // into the body add nothing.
    auto note = [&result](EnemyDamageReceiver* c, bool wasAlive, bool head) {
        if (!c || !wasAlive) return;
        result.hitCharacter = true;
        result.headshot = result.headshot || head;
        result.killed = result.killed || c->isDead();
    };
    if (auto* character = target->getComponent<EnemyDamageReceiver>()) {
        engine().audio().play("impact_flesh", 0.6f);
        bool alive = !character->isDead();
        character->applyDamage(amount, dir, from, player, true, false, h.rigidBody, impactForce);
        note(character, alive, false);
    } else if (auto* part = target->getComponent<BodyLocationDamageReceiver>()) {
        engine().audio().play("impact_flesh", 0.6f);
        EnemyDamageReceiver* c = part->resolveCharacter();
        bool alive = c && !c->isDead();
        part->applyDamage(amount, dir, from, player, true, false);
        // A part counts as a head by its multiplier, whatever it is called.
        note(c, alive, part->multiplier >= 2.0f);
    } else {
        if (target->tag() == "Metal") engine().audio().play("impact_metal", 0.5f);
        if (auto* body = h.rigidBody; body && !body->isKinematic)
            body->addForceAtPosition(dir * impactForce * 0.05f, h.point, physics::ForceMode::Impulse);
    }
}

void Weapon::describe(engine::Describer& d) {
    d.field("kind", weaponKindName(kind))
        .field(ENGINE_NAMED(carried))
        .field(ENGINE_NAMED(damage))
        .field(ENGINE_NAMED(ammoInMagazine))
        .field(ENGINE_NAMED(reserveAmmo))
        .field(ENGINE_NAMED(magazineSize))
        .field(ENGINE_NAMED(fireRate))
        .field(ENGINE_NAMED(range))
        .field("reloading", reloading_)
        .field("shotsFired", shotsFired_);
}

}  // namespace shooter
