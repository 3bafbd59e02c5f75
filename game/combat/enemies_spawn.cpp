#include "game/combat/enemies_spawn.h"

#include "engine/core/engine.h"

using namespace engine;

namespace ridgeline {

void EnemiesSpawn::start() {
    levelNumber = settings().getInt("LevelCount");
    if (levelNumber < 1 || levelNumber > 30) return;
    if (levelNumber > static_cast<int>(spawnLevels.size())) return;  // no entry: nothing to switch on
    if (Object* o = spawnLevels[static_cast<std::size_t>(levelNumber - 1)].get()) o->setActive(true);
}

void EnemiesSpawner::start() {
    scheduleRepeating([this] { CheckWaveSpawn(); }, 2.0f, 2.0f);
}

void EnemiesSpawner::CheckWaveSpawn() {
    if (settings().getInt("EnemyKilled") < enemiesKilled) return;
    if (Object* w = waves.get()) w->setActive(true);
    object().setActive(false);  // ends the repeated checks
}

namespace {
void spawnAt(Component& c, const std::string& path) {
    if (path.empty()) return;
    c.resources().instantiate(c.scene(), path, c.object().worldPosition(), c.object().worldRotation());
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
