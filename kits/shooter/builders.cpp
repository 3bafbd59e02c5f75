/*
 * Assembles the player, the weapons, soldiers and deer as object trees in the scene and wires
 * their components to each other. A weapon gets its numbers by kind, then its model, animator and
 * muzzle flash; the player builder hangs the weapons under the camera and lists them in the weapon
 * manager. Soldiers and deer share the same damage receiver and animator on their root, and the
 * receiver's list of body parts is handed to the code that builds the body. The builders return
 * references or pointers to what they made, so a scene can adjust it afterwards.
 */
#include "kits/shooter/builders.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/body_location_damage_receiver.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/deer.h"
#include "kits/shooter/effects.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/kit_assets.h"
#include "kits/shooter/layers.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/soldier_animator.h"
#include "kits/shooter/soldier_body.h"
#include "kits/shooter/view_model_animator.h"
#include "kits/shooter/weapon_manager.h"
#include "kits/shooter/weapon_models.h"

namespace shooter {

using engine::Object;
using engine::Scene;
using engine::Vec3;
using shooter::addBox;
using shooter::addCylinder;

namespace {

Object& muzzleFlash(Scene& scene, Object& muzzle, float size) {
    return buildMuzzleFlash(scene, muzzle, size);
}

// Where the grip sits in the view: low and to the right, so that the sights sit just under
// the crosshair and the long guns reach towards it.
Vec3 viewModelRest(WeaponKind kind) {
    // Positive x is right, negative y is down and negative z is ahead, so the sniper rifle at
    // (0.2, -0.27, -0.44) rests furthest right, lowest and furthest out.
    switch (kind) {
        case WeaponKind::Pistol:
            return Vec3(0.14f, -0.19f, -0.36f);
        case WeaponKind::SubmachineGun:
            return Vec3(0.17f, -0.235f, -0.36f);
        case WeaponKind::SniperRifle:
            return Vec3(0.2f, -0.27f, -0.44f);
        case WeaponKind::AssaultRifle:
        case WeaponKind::Shotgun:
            break;
    }
    // The assault rifle and the shotgun leave the switch for this shared position, which also
    // serves a value outside the listed kinds.
    return Vec3(0.19f, -0.25f, -0.38f);
}

// The view model of a kind: the shared model with the player's hands, at rest in the view,
// and the animator that moves it from the weapon's state.
WeaponModel buildModel(Scene& scene, Weapon& weapon, WeaponKind kind) {
    WeaponModel model = buildWeaponModel(scene, weapon.object(), kind, WeaponDetail::FirstPerson);
    model.root->local().position = viewModelRest(kind);
    auto& animator = weapon.object().addComponent<ViewModelAnimator>();
    animator.weapon = &weapon;
    animator.model = model.root;
    animator.slide = model.slide;
    animator.magazine = model.magazine;
    animator.supportHand = model.supportHand;
    animator.layout = model.layout;
    // Has to equal the position given to the model's root above, or the weapon would start in one
    // place and have its rest in another.
    animator.restPosition = viewModelRest(kind);
    return model;
}

// Makes `o` a hittable part. Collider and mesh get the same size and centre, so the visible box is
// the one that is hit. The object's origin stays the pivot: a centre away from zero hangs the box
// from it, as the deer's legs need.
void limb(Scene& scene, Object& o, Vec3 size, Vec3 center, float multiplier,
          std::vector<engine::ObjectRef>& body, const std::string& materialName) {
    o.setLayer(layers::limb);
    o.setTag("Flesh");
    o.addComponent<engine::physics::BoxCollider>(size, center);
    o.addComponent<BodyLocationDamageReceiver>().multiplier = multiplier;
    addBox(scene, o, "Mesh", center, size, materialName);
    // Only parts made through limb() enter the list here; a box added with addBox() alone, such as
    // a hoof, does not.
    body.emplace_back(&o);
}

// Creates a pivot with no shape of its own. Its position is relative to the parent, so whatever
// turns the parent also carries every joint below it.
Object& joint(Scene& scene, Object& parent, const std::string& name, Vec3 at) {
    Object& o = scene.createObject(name, &parent);
    o.setLayer(layers::limb);
    o.local().position = at;
    return o;
}

}  // namespace

// Writes the shared values first and lets the switch override them, so the order matters: the
// shotgun's six pellets would be lost if the shared block came later. Earlier settings of these
// fields are overwritten, so a scene's own changes belong after this call.
void applyWeaponDefaults(Weapon& w, WeaponKind kind) {
    w.kind = kind;
    w.pellets = 1;
    w.scope = false;
    w.aimSpreadFactor = 0.5f;
    w.impactForce = 60.0f;
    w.reloadSound = "click";
    // Each kind has its own rhythm: the pistol snaps back fast, the rifle climbs a little
    // through a burst, the shotgun shoves and needs a moment, the sniper rifle kicks hard.
    switch (kind) {
        case WeaponKind::Pistol:
            w.displayName = "Pistol";
            w.damage = 18, w.fireRate = 5.0f, w.automatic = false, w.magazineSize = 12, w.reserveAmmo = 60;
            w.reloadTime = 1.4f, w.range = 60.0f, w.spread = 0.006f, w.sprayPerShot = 0.01f,
            w.maxSpray = 0.04f, w.sprayRecovery = 0.15f, w.moveSpreadFactor = 1.6f;
            w.recoil = 1.2f, w.recoilSide = 0.3f, w.recoilRecovery = 9.0f;
            w.falloffStart = 30.0f, w.falloffFactor = 0.6f;
            w.fireSound = "shot_pistol", w.hearingRadius = 90.0f;
            break;
        case WeaponKind::SubmachineGun:
            w.displayName = "SMG";
            w.damage = 14, w.fireRate = 13.0f, w.automatic = true, w.magazineSize = 32, w.reserveAmmo = 160;
            w.reloadTime = 1.8f, w.range = 70.0f, w.spread = 0.008f, w.sprayPerShot = 0.005f,
            w.maxSpray = 0.05f, w.sprayRecovery = 0.14f, w.moveSpreadFactor = 1.4f;
            w.recoil = 0.5f, w.recoilSide = 0.35f, w.recoilRecovery = 8.0f;
            w.falloffStart = 25.0f, w.falloffFactor = 0.5f;
            w.fireSound = "shot_carbine", w.hearingRadius = 120.0f;
            break;
        case WeaponKind::AssaultRifle:
            w.displayName = "Assault rifle";
            w.damage = 24, w.fireRate = 9.0f, w.automatic = true, w.magazineSize = 30, w.reserveAmmo = 150;
            w.reloadTime = 2.1f, w.range = 150.0f, w.spread = 0.004f, w.sprayPerShot = 0.006f,
            w.maxSpray = 0.045f, w.sprayRecovery = 0.12f, w.moveSpreadFactor = 2.2f;
            w.recoil = 0.8f, w.recoilSide = 0.25f, w.recoilRecovery = 6.0f;
            w.falloffStart = 90.0f, w.falloffFactor = 0.7f;
            w.fireSound = "shot_rifle", w.hearingRadius = 160.0f;
            break;
        case WeaponKind::Shotgun:
            // Pays inside a room and loses its bite across a street: full pellets to 8 m,
            // a quarter at its 28 m reach, nothing beyond.
            w.displayName = "Shotgun";
            w.damage = 12, w.pellets = 6, w.fireRate = 1.2f, w.automatic = false, w.magazineSize = 6,
            w.reserveAmmo = 36;
            w.reloadTime = 2.6f, w.range = 28.0f, w.spread = 0.05f, w.sprayPerShot = 0.01f,
            w.maxSpray = 0.03f, w.sprayRecovery = 0.1f, w.moveSpreadFactor = 1.25f, w.aimSpreadFactor = 0.75f;
            w.recoil = 3.0f, w.recoilSide = 0.2f, w.recoilRecovery = 4.0f;
            // A quarter of 12 leaves 3 for each pellet at 28 m.
            w.falloffStart = 8.0f, w.falloffFactor = 0.25f;
            w.fireSound = "shot_shotgun", w.hearingRadius = 110.0f, w.impactForce = 30.0f;
            break;
        case WeaponKind::SniperRifle:
            w.displayName = "Sniper rifle";
            w.damage = 90, w.fireRate = 0.8f, w.automatic = false, w.magazineSize = 5, w.reserveAmmo = 30;
            w.reloadTime = 2.8f, w.range = 400.0f, w.spread = 0.002f, w.sprayPerShot = 0.02f,
            w.maxSpray = 0.04f, w.sprayRecovery = 0.12f, w.moveSpreadFactor = 6.0f;
            w.recoil = 3.5f, w.recoilSide = 0.15f, w.recoilRecovery = 3.0f;
            // The only kind that turns the shared scope flag back on; its aimed spread factor of
            // 0.05 also replaces the shared 0.5.
            w.scope = true, w.scopeFieldOfView = 15.0f, w.aimSpreadFactor = 0.05f;
            // The falloff starts where the range ends and its factor is 1, so no stretch is left
            // in which the damage drops.
            w.falloffStart = 400.0f, w.falloffFactor = 1.0f;
            w.fireSound = "shot_sniper", w.hearingRadius = 250.0f, w.impactForce = 300.0f;
            break;
    }
    // Has to follow the switch, which sets the size. The weapon starts with a full magazine on top
    // of its reserve: 30 and 150 for the assault rifle.
    w.ammoInMagazine = w.magazineSize;
}

Weapon& buildWeapon(Scene& scene, Object& parent, WeaponKind kind) {
    Object& o = scene.createObject(weaponKindName(kind), &parent);
    o.setLayer(layers::firstPerson);
    Weapon& w = o.addComponent<Weapon>();
    applyWeaponDefaults(w, kind);
    // The weapon component must exist by now, because the model's animator keeps a pointer to it.
    // The muzzle and its flash come after, because they hang on the model.
    WeaponModel model = buildModel(scene, w, kind);
    w.model = model.root;
    w.muzzle = model.muzzle;
    // The muzzle is dereferenced here, so buildWeaponModel() must supply one for every kind.
    w.muzzleFlash = &muzzleFlash(scene, *model.muzzle.get(), kind == WeaponKind::Pistol ? 0.07f : 0.1f);
    return w;
}

PlayerParts buildPlayer(Scene& scene, const PlayerSetup& setup) {
    PlayerParts parts;
    Object& player = scene.createObject("Player");
    player.setTag("Player");
    player.setLayer(layers::player);
    player.local().position = setup.position;
    player.local().rotation = engine::eulerDegrees(0.0f, setup.yaw, 0.0f);
    auto& controller = player.addComponent<FirstPersonController>();
    // The controller is added first because the collider copies its size; the capsule and the
    // controller then agree on radius and height.
    player.addComponent<engine::physics::CapsuleCollider>(controller.radius, controller.height);
    auto& look = player.addComponent<LookControl>();

    Object& camera = scene.createObject("Camera", &player);
    camera.setTag("MainCamera");
    // The player's origin is the capsule's centre, so half the height leads to the top and
    // eyeBelowTop comes off that. A height of 1.8 with 0.1 below the top would put the camera at
    // 0.8.
    camera.local().position = Vec3(0.0f, controller.height * 0.5f - controller.eyeBelowTop, 0.0f);
    auto& cam = camera.addComponent<engine::render::Camera>();
    cam.fieldOfView = 65.0f;
    cam.nearClip = 0.05f;
    cam.farClip = 600.0f;
    // The controller, the look control and the weapon manager all refer to this one camera object;
    // swapping it means changing all three.
    controller.cameraObject = &camera;
    look.cameraObject = &camera;

    Object& holder = scene.createObject("Weapons", &camera);
    holder.setLayer(layers::firstPerson);
    auto& manager = holder.addComponent<WeaponManager>();
    manager.cameraObject = &camera;
    manager.playerObject = &player;
    manager.firstWeapon = setup.firstWeapon;
    for (std::size_t i = 0; i < setup.slots.size(); ++i) {
        Weapon& w = buildWeapon(scene, holder, setup.slots[i]);
        // `carried` may be shorter than `slots`, and a slot past its end counts as not carried.
        // With the default setup all five weapons are built, but the fifth, the submachine gun, is
        // not carried.
        w.carried = i < setup.carried.size() && setup.carried[i];
        manager.slots.emplace_back(&w);
    }

    parts.controller = &controller;
    parts.look = &look;
    parts.weapons = &manager;
    parts.camera = &camera;
    // Comes last because the HUD is built from the finished controller and manager. The manager
    // then gets the HUD's scope overlay in return; without a HUD, `parts.hud` stays null and no
    // overlay is set here.
    if (setup.hud) {
        parts.hud = &buildHud(scene, controller, manager);
        manager.scopeOverlay = parts.hud->scopeOverlay;
    }
    return parts;
}

EnemyDamageReceiver& buildSoldier(Scene& scene, const SoldierSetup& setup) {
    Object& root = scene.createObject(setup.name);
    root.setTag("Enemy");
    root.local().position = setup.position;
    root.local().rotation = engine::eulerDegrees(0.0f, setup.yaw, 0.0f);
    auto& receiver = root.addComponent<EnemyDamageReceiver>();
    // Both values are set together so that the soldier starts at full health.
    receiver.hitPoints = receiver.initialHitPoints = setup.hitPoints;
    auto& attack = root.addComponent<EnemyAttack>();
    auto& anim = root.addComponent<SoldierAnimator>();
    root.addComponent<CharacterMotor>();
    auto& ai = root.addComponent<EnemyAI>();
    ai.waypoints = setup.waypoints;

    // Must run before the animator is wired, since the bones come from its result. It works on the
    // receiver's own part list, not on a copy.
    SoldierBody body = buildSoldierBody(scene, root, receiver.pelvisBody, setup.weapon);
    // A body without a muzzle leaves the attack's muzzle and flash unset.
    if (body.muzzle) {
        attack.muzzle = body.muzzle;
        attack.muzzleFlash = &soldierMuzzleFlash(scene, *body.muzzle);
    }
    const Skeleton& s = body.skeleton;
    // The animator receives the whole skeleton and also single references to its bones. Both must
    // name the same objects, so a replaced bone has to be changed in both.
    anim.skeleton = s;
    anim.model = body.model;
    anim.pelvis = s[Bone::Pelvis];
    anim.torso = s[Bone::Torso];
    anim.head = s[Bone::Head];
    anim.upperArmLeft = s[Bone::UpperArmLeft];
    anim.forearmLeft = s[Bone::ForearmLeft];
    anim.upperArmRight = s[Bone::UpperArmRight];
    anim.forearmRight = s[Bone::ForearmRight];
    anim.thighLeft = s[Bone::ThighLeft];
    anim.shinLeft = s[Bone::ShinLeft];
    anim.thighRight = s[Bone::ThighRight];
    anim.shinRight = s[Bone::ShinRight];
    // The pelvis carries the ragdoll's root body: a hard hit pushes the jointed body there.
    receiver.ragdollRoot = s[Bone::Pelvis];
    return receiver;
}

// Uses the soldier's receiver and animator, but adds Deer where a soldier gets EnemyAI and
// EnemyAttack. The body is built from the trunk outwards, because each joint needs its parent.
EnemyDamageReceiver& buildDeer(Scene& scene, Vec3 position, float yaw, const std::string& name) {
    Object& root = scene.createObject(name);
    root.setTag("Animal");
    root.local().position = position;
    root.local().rotation = engine::eulerDegrees(0.0f, yaw, 0.0f);
    auto& receiver = root.addComponent<EnemyDamageReceiver>();
    receiver.hitPoints = receiver.initialHitPoints = 60.0f;
    receiver.ragdollMass = 80.0f;
    auto& anim = root.addComponent<SoldierAnimator>();
    anim.quadruped = true;
    root.addComponent<Deer>();

    Object& model = scene.createObject("Model", &root);
    model.setLayer(layers::limb);
    // A reference, so that each limb() call below fills the receiver's own list.
    auto& body = receiver.pelvisBody;
    // The trunk's height follows from the legs: they are jointed 0.18 below its centre and are
    // 0.82 long, and 1.0 - 0.18 - 0.82 = 0 puts their ends level with the root's origin. Changing
    // one of these numbers means changing another.
    Object& trunk = joint(scene, model, "Body", Vec3(0.0f, 1.0f, 0.0f));
    limb(scene, trunk, Vec3(0.4f, 0.42f, 1.1f), Vec3(0.0f), 1.0f, body, "deerCoat");
    addBox(scene, trunk, "Belly", Vec3(0.0f, -0.17f, 0.0f), Vec3(0.34f, 0.1f, 0.9f), "deerBelly");
    addBox(scene, trunk, "Tail", Vec3(0.0f, 0.12f, 0.58f), Vec3(0.1f, 0.14f, 0.06f), "deerBelly");
    Object& neck = joint(scene, trunk, "Neck", Vec3(0.0f, 0.12f, -0.48f));
    // The deer faces -Z, so the negative pitch leans the neck forward, and the head and antlers
    // jointed to it lean along.
    neck.local().rotation = engine::eulerDegrees(-30.0f, 0.0f, 0.0f);
    limb(scene, neck, Vec3(0.18f, 0.5f, 0.2f), Vec3(0.0f, 0.25f, 0.0f), 1.5f, body, "deerCoat");
    Object& head = joint(scene, neck, "Head", Vec3(0.0f, 0.5f, 0.0f));
    // The head has the highest multiplier: a hit of 24 counts as 60, as much as all the deer's hit
    // points, while the same hit on a leg counts as 12.
    limb(scene, head, Vec3(0.17f, 0.19f, 0.36f), Vec3(0.0f, 0.04f, -0.12f), 2.5f, body, "deerCoat");
    addBox(scene, head, "Nose", Vec3(0.0f, 0.0f, -0.31f), Vec3(0.09f, 0.08f, 0.05f), "boots");
    addBox(scene, head, "EarLeft", Vec3(-0.11f, 0.13f, 0.02f), Vec3(0.12f, 0.05f, 0.03f), "deerCoat");
    addBox(scene, head, "EarRight", Vec3(0.11f, 0.13f, 0.02f), Vec3(0.12f, 0.05f, 0.03f), "deerCoat");
    // `side` mirrors the offset and the roll together, so the antlers lean apart: x 0.05 with -25
    // degrees on one side, x -0.05 with +25 on the other.
    for (float side : {-1.0f, 1.0f}) {
        Object& antler = scene.createObject("Antler", &head);
        antler.setLayer(layers::limb);
        antler.local().position = Vec3(0.05f * side, 0.12f, 0.0f);
        antler.local().rotation = engine::eulerDegrees(-15.0f, 0.0f, -25.0f * side);
        addCylinder(scene, antler, "Beam", Vec3(0.0f, 0.16f, 0.0f), 0.015f, 0.34f, "antler", true);
        addCylinder(scene, antler, "Tine", Vec3(0.0f, 0.22f, -0.05f), 0.012f, 0.14f, "antler");
        addCylinder(scene, antler, "Tine2", Vec3(0.04f * side, 0.3f, 0.0f), 0.011f, 0.12f, "antler", true);
    }
    auto legAt = [&](const std::string& legName, float x, float z) {
        // The joint is the leg's upper end, so the leg swings from there. At -0.18 it lies 0.03
        // inside the trunk, whose underside is at -0.21, which leaves no gap between them.
        Object& l = joint(scene, trunk, legName, Vec3(x, -0.18f, z));
        limb(scene, l, Vec3(0.08f, 0.82f, 0.09f), Vec3(0.0f, -0.41f, 0.0f), 0.5f, body, "deerCoat");
        addBox(scene, l, "Hoof", Vec3(0.0f, -0.8f, 0.0f), Vec3(0.07f, 0.05f, 0.08f), "boots");
        return &l;
    };
    anim.model = &model;
    anim.pelvis = &trunk;
    // The neck takes the torso's field, as the trunk already fills the pelvis.
    anim.torso = &neck;
    anim.head = &head;
    // The four legs share the fields of two: the thighs hold the front pair and the shins the back
    // pair. The shin fields are therefore separate legs here, not the lower halves of the thighs.
    anim.thighLeft = legAt("LegFrontLeft", -0.14f, -0.42f);
    anim.thighRight = legAt("LegFrontRight", 0.14f, -0.42f);
    anim.shinLeft = legAt("LegBackLeft", -0.14f, 0.42f);
    anim.shinRight = legAt("LegBackRight", 0.14f, 0.42f);
    // The holder above the trunk, where a soldier gives his pelvis; the whole body hangs below it.
    receiver.ragdollRoot = &model;
    return receiver;
}

}  // namespace shooter
