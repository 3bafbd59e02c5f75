#include "game/combat/enemies_spawn.h"

#include "engine/core/engine.h"
#include "game/combat/kit_adaptations.h"
#include "game/data/profile_keys.h"

using namespace engine;

namespace ridgeline {

void EnemiesSpawn::start() {
    levelNumber = settings().getInt(keys::LevelCount);
    if (levelNumber < 1 || levelNumber > 30) return;
    if (levelNumber > static_cast<int>(spawnLevels.size())) return;  // no entry: nothing to switch on
    if (Object* o = spawnLevels[static_cast<std::size_t>(levelNumber - 1)].get()) o->setActive(true);
}

void EnemiesSpawner::start() {
    scheduleRepeating([this] { CheckWaveSpawn(); }, 2.0f, 2.0f);
}

void EnemiesSpawner::CheckWaveSpawn() {
    if (settings().getInt(keys::EnemyKilled) < enemiesKilled) return;
    if (Object* w = waves.get()) w->setActive(true);
    object().setActive(false);  // ends the repeated checks
}

namespace {
// A spawned character gets the same game rules as one built with the scene. The template
// switches it on as it is made, before the rules can be connected; switching it off and
// on again lets the activation rules (toughness by level) apply once, now connected.
void spawnAt(Component& c, const std::string& path) {
    if (path.empty()) return;
    Object* made =
        c.resources().instantiate(c.scene(), path, c.object().worldPosition(), c.object().worldRotation());
    if (!made) return;
    const bool active = made->activeSelf();
    made->setActive(false);
    kit_adaptations::attach(*made);
    made->setActive(active);
}
}  // namespace

void SoldierSpawn::start() {
    spawnAt(*this, soldier);
}
void PlayerSpawn::start() {
    spawnAt(*this, player);
}

void SpawnPlayer::start() {
    if (Object* p = player.get()) p->setActive(true);
}

}  // namespace ridgeline
