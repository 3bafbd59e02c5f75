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
#include "kits/shooter/weapon_manager.h"

namespace shooter {

using engine::Object;
using engine::Scene;
using engine::Vec3;
using shooter::addBox;
using shooter::addCylinder;

namespace {

Object& muzzleFlash(Scene& scene, Object& muzzle, float size) {
    Object& flash = scene.createObject("Flash", &muzzle);
    flash.setLayer(muzzle.layer());
    addBox(scene, flash, "FlashCore", Vec3(0.0f, 0.0f, -size * 0.5f),
           Vec3(size * 0.5f, size * 0.5f, size * 1.2f), "flash");
    addBox(scene, flash, "FlashStar", Vec3(0.0f, 0.0f, -size * 0.3f),
           Vec3(size * 1.2f, size * 0.15f, size * 0.15f), "flash");
    addBox(scene, flash, "FlashStar2", Vec3(0.0f, 0.0f, -size * 0.3f),
           Vec3(size * 0.15f, size * 1.2f, size * 0.15f), "flash");
    flash.setActive(false);
    return flash;
}

// Each kind looks different at a glance: a short slide, a stubby SMG, a long rifle with a
// curved magazine, a pump gun with wood, a long rifle with a scope.
float buildModel(Scene& scene, Object& model, WeaponKind kind) {
    switch (kind) {
        case WeaponKind::Pistol:
            addBox(scene, model, "Slide", Vec3(0, 0.02f, -0.05f), Vec3(0.035f, 0.04f, 0.19f), "gunmetal");
            addBox(scene, model, "Frame", Vec3(0, -0.005f, -0.04f), Vec3(0.03f, 0.02f, 0.16f), "gunGrip");
            addBox(scene, model, "Grip", Vec3(0, -0.06f, 0.02f), Vec3(0.032f, 0.1f, 0.045f), "gunGrip",
                   engine::eulerDegrees(-15.0f, 0.0f, 0.0f));
            addCylinder(scene, model, "Barrel", Vec3(0, 0.02f, -0.15f), 0.008f, 0.02f, "gunmetal");
            return -0.16f;
        case WeaponKind::SubmachineGun:
            addBox(scene, model, "Body", Vec3(0, 0, -0.05f), Vec3(0.05f, 0.08f, 0.3f), "gunmetal");
            addCylinder(scene, model, "Barrel", Vec3(0, 0.01f, -0.27f), 0.013f, 0.14f, "gunGrip");
            addBox(scene, model, "Magazine", Vec3(0, -0.11f, -0.1f), Vec3(0.03f, 0.16f, 0.04f), "gunGrip");
            addBox(scene, model, "Grip", Vec3(0, -0.07f, 0.05f), Vec3(0.035f, 0.09f, 0.045f), "gunGrip",
                   engine::eulerDegrees(-12.0f, 0.0f, 0.0f));
            addBox(scene, model, "Stock", Vec3(0, 0.0f, 0.17f), Vec3(0.02f, 0.05f, 0.16f), "gunmetal");
            return -0.34f;
        case WeaponKind::AssaultRifle:
            addBox(scene, model, "Receiver", Vec3(0, 0, -0.02f), Vec3(0.055f, 0.09f, 0.38f), "gunmetal");
            addBox(scene, model, "Handguard", Vec3(0, 0.005f, -0.32f), Vec3(0.06f, 0.07f, 0.24f), "gunGrip");
            addCylinder(scene, model, "Barrel", Vec3(0, 0.01f, -0.56f), 0.011f, 0.26f, "gunmetal");
            addBox(scene, model, "Magazine", Vec3(0, -0.12f, -0.1f), Vec3(0.035f, 0.17f, 0.065f), "gunGrip",
                   engine::eulerDegrees(18.0f, 0.0f, 0.0f));
            addBox(scene, model, "Grip", Vec3(0, -0.08f, 0.08f), Vec3(0.035f, 0.1f, 0.05f), "gunGrip",
                   engine::eulerDegrees(-15.0f, 0.0f, 0.0f));
            addBox(scene, model, "Stock", Vec3(0, -0.02f, 0.29f), Vec3(0.05f, 0.1f, 0.22f), "gunGrip");
            addBox(scene, model, "Sight", Vec3(0, 0.065f, -0.05f), Vec3(0.02f, 0.04f, 0.14f), "gunmetal");
            return -0.7f;
        case WeaponKind::Shotgun:
            addBox(scene, model, "Receiver", Vec3(0, 0, 0.0f), Vec3(0.055f, 0.08f, 0.24f), "gunmetal");
            addCylinder(scene, model, "Barrel", Vec3(0, 0.015f, -0.42f), 0.018f, 0.62f, "gunmetal");
            addCylinder(scene, model, "Tube", Vec3(0, -0.025f, -0.36f), 0.015f, 0.5f, "gunGrip");
            addBox(scene, model, "Pump", Vec3(0, -0.03f, -0.3f), Vec3(0.05f, 0.05f, 0.18f), "wood");
            addBox(scene, model, "Stock", Vec3(0, -0.04f, 0.25f), Vec3(0.05f, 0.11f, 0.28f), "wood",
                   engine::eulerDegrees(8.0f, 0.0f, 0.0f));
            return -0.73f;
        case WeaponKind::SniperRifle:
            addBox(scene, model, "Receiver", Vec3(0, 0, -0.05f), Vec3(0.05f, 0.08f, 0.42f), "gunmetal");
            addCylinder(scene, model, "Barrel", Vec3(0, 0.01f, -0.6f), 0.012f, 0.7f, "gunmetal");
            addCylinder(scene, model, "Scope", Vec3(0, 0.085f, -0.08f), 0.028f, 0.32f, "gunGrip");
            addCylinder(scene, model, "LensFront", Vec3(0, 0.085f, -0.245f), 0.032f, 0.02f, "scopeGlass");
            addBox(scene, model, "Mount", Vec3(0, 0.05f, -0.08f), Vec3(0.02f, 0.03f, 0.1f), "gunmetal");
            addBox(scene, model, "Magazine", Vec3(0, -0.08f, -0.05f), Vec3(0.035f, 0.08f, 0.08f), "gunGrip");
            addBox(scene, model, "Stock", Vec3(0, -0.03f, 0.3f), Vec3(0.055f, 0.12f, 0.3f), "wood");
            addBox(scene, model, "Cheek", Vec3(0, 0.04f, 0.26f), Vec3(0.045f, 0.03f, 0.16f), "wood");
            return -0.96f;
    }
    return -0.5f;
}

void limb(Scene& scene, Object& o, Vec3 size, Vec3 center, float multiplier,
          std::vector<engine::ObjectRef>& body, const std::string& materialName) {
    o.setLayer(layers::limb);
    o.setTag("Flesh");
    o.addComponent<engine::physics::BoxCollider>(size, center);
    o.addComponent<BodyLocationDamageReceiver>().multiplier = multiplier;
    addBox(scene, o, "Mesh", center, size, materialName);
    body.emplace_back(&o);
}

Object& joint(Scene& scene, Object& parent, const std::string& name, Vec3 at) {
    Object& o = scene.createObject(name, &parent);
    o.setLayer(layers::limb);
    o.local().position = at;
    return o;
}

}  // namespace

void applyWeaponDefaults(Weapon& w, WeaponKind kind) {
    w.kind = kind;
    switch (kind) {
        case WeaponKind::Pistol:
            w.displayName = "Pistol";
            w.damage = 18, w.fireRate = 5.0f, w.automatic = false, w.magazineSize = 12, w.reserveAmmo = 60;
            w.reloadTime = 1.4f, w.range = 60.0f, w.spread = 0.006f, w.sprayPerShot = 0.01f,
            w.maxSpray = 0.04f;
            w.recoil = 1.2f, w.fireSound = "shot_rifle", w.hearingRadius = 90.0f;
            break;
        case WeaponKind::SubmachineGun:
            w.displayName = "SMG";
            w.damage = 14, w.fireRate = 13.0f, w.automatic = true, w.magazineSize = 32, w.reserveAmmo = 160;
            w.reloadTime = 1.8f, w.range = 70.0f, w.spread = 0.008f, w.sprayPerShot = 0.005f,
            w.maxSpray = 0.05f;
            w.recoil = 0.5f, w.fireSound = "shot_rifle", w.hearingRadius = 120.0f;
            break;
        case WeaponKind::AssaultRifle:
            w.displayName = "Assault rifle";
            w.damage = 24, w.fireRate = 9.0f, w.automatic = true, w.magazineSize = 30, w.reserveAmmo = 150;
            w.reloadTime = 2.1f, w.range = 150.0f, w.spread = 0.004f, w.sprayPerShot = 0.006f,
            w.maxSpray = 0.045f;
            w.recoil = 0.8f, w.fireSound = "shot_rifle", w.hearingRadius = 160.0f;
            break;
        case WeaponKind::Shotgun:
            w.displayName = "Shotgun";
            w.damage = 12, w.pellets = 8, w.fireRate = 1.2f, w.automatic = false, w.magazineSize = 6,
            w.reserveAmmo = 36;
            w.reloadTime = 2.6f, w.range = 35.0f, w.spread = 0.06f, w.sprayPerShot = 0.01f,
            w.maxSpray = 0.03f;
            w.recoil = 3.0f, w.fireSound = "shot_shotgun", w.hearingRadius = 110.0f, w.impactForce = 30.0f;
            break;
        case WeaponKind::SniperRifle:
            w.displayName = "Sniper rifle";
            w.damage = 90, w.fireRate = 0.8f, w.automatic = false, w.magazineSize = 5, w.reserveAmmo = 30;
            w.reloadTime = 2.8f, w.range = 400.0f, w.spread = 0.002f, w.sprayPerShot = 0.02f,
            w.maxSpray = 0.04f;
            w.recoil = 3.5f, w.scope = true, w.scopeFieldOfView = 15.0f, w.aimSpreadFactor = 0.05f;
            w.fireSound = "shot_sniper", w.hearingRadius = 250.0f, w.impactForce = 300.0f;
            break;
    }
    w.ammoInMagazine = w.magazineSize;
}

Weapon& buildWeapon(Scene& scene, Object& parent, WeaponKind kind) {
    Object& o = scene.createObject(weaponKindName(kind), &parent);
    o.setLayer(layers::firstPerson);
    Weapon& w = o.addComponent<Weapon>();
    applyWeaponDefaults(w, kind);
    // Held low and to the right of the view.
    Object& model = scene.createObject("Model", &o);
    model.setLayer(layers::firstPerson);
    model.local().position =
        kind == WeaponKind::Pistol ? Vec3(0.17f, -0.17f, -0.42f) : Vec3(0.2f, -0.21f, -0.42f);
    float muzzleZ = buildModel(scene, model, kind);
    Object& muzzle = scene.createObject("Muzzle", &model);
    muzzle.setLayer(layers::firstPerson);
    muzzle.local().position = Vec3(0.0f, 0.012f, muzzleZ);
    w.model = &model;
    w.muzzle = &muzzle;
    w.muzzleFlash = &muzzleFlash(scene, muzzle, kind == WeaponKind::Pistol ? 0.06f : 0.08f);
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
    player.addComponent<engine::physics::CapsuleCollider>(controller.radius, controller.height);
    auto& look = player.addComponent<LookControl>();

    Object& camera = scene.createObject("Camera", &player);
    camera.setTag("MainCamera");
    camera.local().position = Vec3(0.0f, controller.height * 0.5f - controller.eyeBelowTop, 0.0f);
    auto& cam = camera.addComponent<engine::render::Camera>();
    cam.fieldOfView = 65.0f;
    cam.nearClip = 0.05f;
    cam.farClip = 600.0f;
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
        w.carried = i < setup.carried.size() && setup.carried[i];
        manager.slots.emplace_back(&w);
    }

    parts.controller = &controller;
    parts.look = &look;
    parts.weapons = &manager;
    parts.camera = &camera;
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
    receiver.hitPoints = receiver.initialHitPoints = setup.hitPoints;
    auto& attack = root.addComponent<EnemyAttack>();
    auto& anim = root.addComponent<SoldierAnimator>();
    root.addComponent<CharacterMotor>();
    auto& ai = root.addComponent<EnemyAI>();
    ai.waypoints = setup.waypoints;

    SoldierBody body = buildSoldierBody(scene, root, receiver.pelvisBody);
    if (body.muzzle) {
        attack.muzzle = body.muzzle;
        attack.muzzleFlash = &soldierMuzzleFlash(scene, *body.muzzle);
    }
    const Skeleton& s = body.skeleton;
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
    auto& body = receiver.pelvisBody;
    Object& trunk = joint(scene, model, "Body", Vec3(0.0f, 1.0f, 0.0f));
    limb(scene, trunk, Vec3(0.4f, 0.42f, 1.1f), Vec3(0.0f), 1.0f, body, "deerCoat");
    addBox(scene, trunk, "Belly", Vec3(0.0f, -0.17f, 0.0f), Vec3(0.34f, 0.1f, 0.9f), "deerBelly");
    addBox(scene, trunk, "Tail", Vec3(0.0f, 0.12f, 0.58f), Vec3(0.1f, 0.14f, 0.06f), "deerBelly");
    Object& neck = joint(scene, trunk, "Neck", Vec3(0.0f, 0.12f, -0.48f));
    neck.local().rotation = engine::eulerDegrees(-30.0f, 0.0f, 0.0f);
    limb(scene, neck, Vec3(0.18f, 0.5f, 0.2f), Vec3(0.0f, 0.25f, 0.0f), 1.5f, body, "deerCoat");
    Object& head = joint(scene, neck, "Head", Vec3(0.0f, 0.5f, 0.0f));
    limb(scene, head, Vec3(0.17f, 0.19f, 0.36f), Vec3(0.0f, 0.04f, -0.12f), 2.5f, body, "deerCoat");
    addBox(scene, head, "Nose", Vec3(0.0f, 0.0f, -0.31f), Vec3(0.09f, 0.08f, 0.05f), "boots");
    addBox(scene, head, "EarLeft", Vec3(-0.11f, 0.13f, 0.02f), Vec3(0.12f, 0.05f, 0.03f), "deerCoat");
    addBox(scene, head, "EarRight", Vec3(0.11f, 0.13f, 0.02f), Vec3(0.12f, 0.05f, 0.03f), "deerCoat");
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
        Object& l = joint(scene, trunk, legName, Vec3(x, -0.18f, z));
        limb(scene, l, Vec3(0.08f, 0.82f, 0.09f), Vec3(0.0f, -0.41f, 0.0f), 0.5f, body, "deerCoat");
        addBox(scene, l, "Hoof", Vec3(0.0f, -0.8f, 0.0f), Vec3(0.07f, 0.05f, 0.08f), "boots");
        return &l;
    };
    anim.model = &model;
    anim.pelvis = &trunk;
    anim.torso = &neck;
    anim.head = &head;
    anim.thighLeft = legAt("LegFrontLeft", -0.14f, -0.42f);
    anim.thighRight = legAt("LegFrontRight", 0.14f, -0.42f);
    anim.shinLeft = legAt("LegBackLeft", -0.14f, 0.42f);
    anim.shinRight = legAt("LegBackRight", 0.14f, 0.42f);
    receiver.ragdollRoot = &model;
    return receiver;
}

}  // namespace shooter
