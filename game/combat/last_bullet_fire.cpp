/*
 * Checks each frame whether the kill count equals the enemy total and the player's setting is on,
 * then creates a single bullet at the main camera's position.
 */
#include "game/combat/last_bullet_fire.h"

#include "engine/core/engine.h"
#include "game/combat/gun_fire.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void LastBulletFire::start() {
    // True means still armed here; GunFire's flag of the same name turns true after its impact.
    once = true;
    spawner = scene().findObjectWithTag("MainCamera");
}

void LastBulletFire::update() {
    if (!once) return;
    if (settings().getInt(keys::TotalEnemies) != settings().getInt(keys::EnemyKilled)) return;
    if (settings().getInt(keys::oneshot) != 1) return;
    // The player's camera appears with the player set-up, after this component started.
    if (!spawner) spawner = scene().findObjectWithTag("MainCamera");
    Object* from = spawner.get();
    if (!from) return;
    // Disarmed only once a camera is found, so a missing one is retried next frame.
    once = false;
    resources().instantiate(scene(), combat::bulletTemplate, from->worldPosition(),
                            Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace ridgeline
