/*
 * Sets up a battle from the campaign data and the level number kept in the settings. The shared
 * parts come first: surroundings, navigation, the controller and its screens. Then each level gets
 * a pair of player and enemy roots, and the pair that matches the current level is filled. Small
 * helpers turn the level's records into soldiers, deer and waves, reading positions, weapons and
 * roles from them. The order matters where a later step uses an earlier one: the player set-up
 * writes into the HUD made with the controller's screens.
 */
#include "game/scenes/battle_scene.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "game/app/ad_manager.h"
#include "game/arsenal/battle_loadout.h"
#include "game/battle/battle_feedback.h"
#include "game/battle/battle_hud.h"
#include "game/battle/gameplay_control.h"
#include "game/battle/gameplay_control_screen.h"
#include "game/combat/ammo_drops.h"
#include "game/combat/enemies_spawner.h"
#include "game/combat/high_ground_post.h"
#include "game/combat/kit_adaptations.h"
#include "game/combat/last_bullet_fire.h"
#include "game/combat/soldier_difficulty.h"
#include "game/combat/spawn_delay.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/scenes/battle_environment.h"
#include "game/scenes/battle_navigation.h"
#include "game/scenes/battle_presentation.h"
#include "game/scenes/soldier_uniforms.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon_manager.h"

using namespace engine;

namespace ridgeline {

namespace {

constexpr float soldierHitPoints = 50.0f;   // before the per-level toughness
constexpr float officerHitPoints = 150.0f;  // an officer takes three of his men's hits

// Level data is flat: the second coordinate of a position becomes world z, and the height comes
// from the terrain plus the lift. The point (10, 25) with a lift of 1 over ground of height 2
// becomes (10, 3, 25).
Vec3 onGround(const std::string& env, Vec2 p, float lift = 0.0f) {
    return {p.x, scenes::groundHeight(env, p.x, p.y) + lift, p.y};
}

// Where an enemy stands: the ground, or the top of the building he is posted on.
Vec3 standing(const level_data::Environment* env, const std::string& name, const level_data::Enemy& e) {
    // A roof post counts only when the environment is known and a building is found at the spot;
    // otherwise the enemy is put on the ground.
    const level_data::Building* b = e.roof && env ? level_data::buildingAt(*env, e.position) : nullptr;
    if (!b) return onGround(name, e.position);
    // The ground is sampled at the building's own position, not under the enemy, so everyone on
    // one roof stands at the same height even on a slope: ground 2 plus a building 6 high gives 8
    // for all of them.
    return {e.position.x, scenes::groundHeight(name, b->position.x, b->position.y) + b->size.y, e.position.y};
}

// How well a level's soldiers fight: a little better every level, and by weapon.
void equipSoldier(Object& soldier, const level_data::Enemy& e, const level_data::Level& level) {
    auto* ai = soldier.getComponentInChildren<shooter::EnemyAI>(true);
    if (auto* attack = soldier.getComponentInChildren<shooter::EnemyAttack>(true))
        applySoldierDifficulty(*attack, ai, e.weapon, level.number, level_data::levelCount(), level.night,
                               level.fight, level.accuracyShift);
    if (ai && e.roof) holdHighGround(*ai);
}

// The index is a running number for the whole level and deer use it up too: a deer at index 0
// makes the soldier after it "Soldier2".
Object& buildEnemy(Scene& scene, Object& parent, const level_data::Enemy& e, const level_data::Level& level,
                   int index, const SoldierUniforms& uniforms) {
    const std::string& env = level.environment;
    Vec3 at = standing(level_data::campaign().environment(env), env, e);
    shooter::EnemyDamageReceiver* receiver = nullptr;
    if (e.kind == "deer") {
        receiver = &shooter::buildDeer(scene, at, e.yaw, "Deer");
    } else {
        shooter::SoldierSetup setup;
        setup.name = "Soldier" + std::to_string(index + 1);
        setup.position = at;
        setup.yaw = e.yaw;
        // Unknown values fall back instead of failing: any role but "officer" gets the plain
        // soldier's hit points, and any weapon but "smg" or "sniper" becomes an assault rifle.
        setup.hitPoints = e.role == "officer" ? officerHitPoints : soldierHitPoints;
        setup.weapon = e.weapon == "smg"      ? shooter::WeaponKind::SubmachineGun
                       : e.weapon == "sniper" ? shooter::WeaponKind::SniperRifle
                                              : shooter::WeaponKind::AssaultRifle;
        for (const auto& w : e.patrol) setup.waypoints.push_back(onGround(env, w));
        receiver = &shooter::buildSoldier(scene, setup);
        equipSoldier(receiver->object(), e, level);
        // The post is the same roof point he was placed at above, so spawn position and post
        // agree.
        if (e.roof) receiver->object().addComponent<HighGroundPost>().post = at;
        dress(receiver->object(), uniforms);
    }
    Object& root = receiver->object();
    root.setParent(&parent, true);
    return root;
}

void buildPlayerSetup(Scene& scene, Object& setup, const level_data::Level& level, BattleScreens& screens) {
    shooter::PlayerSetup ps;
    ps.position = onGround(level.environment, level.playerPosition, 1.0f);
    ps.yaw = level.playerYaw;
    // Slot 0 the sidearm; 1-3 the primary catalogue records; 4-6 the secondary ones.
    // The primaries are rifles whose reach covers the arena; the catalogue gives their damage.
    ps.slots = {shooter::WeaponKind::Pistol,       shooter::WeaponKind::AssaultRifle,
                shooter::WeaponKind::AssaultRifle, shooter::WeaponKind::AssaultRifle,
                shooter::WeaponKind::Shotgun,      shooter::WeaponKind::Shotgun,
                shooter::WeaponKind::Shotgun};
    // Runs parallel to the slots above, seven entries each, so a slot added there needs its flag
    // here. Only the pistol is marked as carried.
    ps.carried = {true, false, false, false, false, false, false};
    ps.firstWeapon = 1;
    auto parts = shooter::buildPlayer(scene, ps);
    parts.controller->object().setParent(&setup, true);
    // The HUD and the camera may be absent and are checked; the controller, the weapons and the
    // look part are dereferenced without a check, so the kit has to supply them.
    if (parts.hud)
        parts.hud->object().setParent(&setup, false);  // the kit's HUD comes and goes with the player
    if (auto* cam = parts.camera ? parts.camera->getComponent<render::Camera>() : nullptr)
        scenes::applyBattleSky(*cam, level.environment, level.night);

    buildBattleFeedback(scene, setup, *parts.controller, *parts.weapons, *parts.look);

    auto& loadout = setup.addComponent<BattleLoadout>();
    // The same constant gives the enemies their base hit points, so changing it keeps both sides
    // in step.
    loadout.soldierHitPoints = soldierHitPoints;
    loadout.attachTo(*parts.weapons);
    // The HUD was made with the controller's screens before there was a player, so the link is
    // completed here.
    screens.hud->player = parts.controller;
}

// Opening enemies go straight under the set-up, and those of a wave under an object of its own
// that stays switched off. Numbering runs on through the waves: after four opening enemies,
// indices 0 to 3, the first wave starts at index 4.
void buildEnemySetup(Scene& scene, Object& setup, const level_data::Level& level) {
    int index = 0;
    const SoldierUniforms uniforms = uniformsFor(scene.engine(), level.environment, level.night);
    for (const auto& e : level.enemies) buildEnemy(scene, setup, e, level, index++, uniforms);
    for (const auto& wave : level.waves) {
        // Each wave waits behind a spawner until enough kills have been counted.
        Object& spawnerObject = scene.createObject("WaveSpawner", &setup);
        auto& spawner = spawnerObject.addComponent<EnemiesSpawner>();
        spawner.enemiesKilled = wave.afterKills;
        Object& waveObject = scene.createObject("Wave", &setup);
        for (const auto& e : wave.enemies) buildEnemy(scene, waveObject, e, level, index++, uniforms);
        waveObject.setActive(false);
        spawner.waves = &waveObject;
        if (wave.delay > 0.0f) {
            // The spawner switches on the wait instead, and the wait the wave.
            Object& wait = scene.createObject("WaveOnItsWay", &setup);
            auto& delay = wait.addComponent<SpawnDelay>();
            delay.wave = &waveObject;
            delay.seconds = wave.delay;
            wait.setActive(false);
            // Replaces the direct link set above. A wave with 6 kills and a delay of 5 ends up as
            // a chain: the spawner points at the wait, and the wait at the wave.
            spawner.waves = &wait;
        }
    }
}

}  // namespace

void buildBattleScene(Scene& scene) {
    const auto& campaign = level_data::campaign();
    const int levelNumber = scene.engine().settings().getInt(keys::LevelCount);
    // A level outside the campaign still gets a place to stand in (level 1's), but no
    // set-up: the controller finds no entry for it and nothing is indexed out of range.
    const level_data::Level* level = campaign.level(levelNumber);
    // The fallback relies on the campaign having a level 1.
    const level_data::Level& shown = level ? *level : *campaign.level(1);
    const level_data::Environment* env = campaign.environment(shown.environment);
    if (env) scenes::buildBattleEnvironment(scene, *env, shown.night);
    buildBattleNavigation(scene);

    scene.createObject("AdManager").addComponent<AdManager>();

    Object& controllerObject = scene.createObject("GameplayControl");
    controllerObject.setTag("GameController");
    auto& gc = controllerObject.addComponent<GameplayControl>();
    for (const auto& l : campaign.levels) gc.enemiesNumber.push_back(l.enemiesNumber);

    BattleScreens screens = buildGameplayControlScreen(scene, gc, levelNumber);

    // Levels count from 1 and the lists from 0, so level n lands at index n - 1. Adding a pair for
    // every level keeps those positions right.
    for (int n = 1; n <= level_data::levelCount(); ++n) {
        Object& player = scene.createObject("PlayerMain" + std::to_string(n));
        player.setActive(false);
        Object& enemies = scene.createObject("LevelSpawn" + std::to_string(n));
        enemies.setActive(false);
        gc.playerMain.emplace_back(&player);
        gc.levelSpawn.emplace_back(&enemies);
        if (level && n == levelNumber) {
            shooter::Squad::of(scene).maxShooters = shootersAtOnce(n, level_data::levelCount());
            buildPlayerSetup(scene, player, *level, screens);
            buildEnemySetup(scene, enemies, *level);
            // These take whole roots, so they come after the set-ups have been filled.
            combat::attachGameRules(player);
            combat::attachGameRules(enemies);
            attachAmmoDrops(enemies);
        }
    }

    Object& music = scene.createObject("BattleMusic");
    auto& source = music.addComponent<AudioSource>();
    source.clip = "music_battle";
    source.loop = true;
    source.playOnEnable = true;
    source.volume = 0.45f;
    // A child of the music object, so switching the music off silences the wind with it.
    Object& ambient = scene.createObject("Ambient", &music);
    auto& wind = ambient.addComponent<AudioSource>();
    wind.clip = shown.night ? "ambient_night" : "ambient_wind";
    wind.loop = true;
    wind.playOnEnable = true;
    wind.volume = 0.5f;
    music.setActive(false);  // the controller switches it on from "Music"
    gc.bgMusic = &music;

    scene.createObject("LastBulletFire").addComponent<LastBulletFire>();
    addBattlePresentation(scene, gc, levelNumber);
}

}  // namespace ridgeline
