#pragma once
namespace engine {
class Object;
}

namespace ridgeline {

// The game's rules attached to the shooter kit's extension points: per-level player
// health and enemy toughness and shot damage, the death flag and kill count in the
// profile, the saved look sensitivity and the battle's fire mode. The kit itself knows no
// settings keys; these connect them.
namespace combat {

// Connects every kit component found in the subtree (player controller, look control,
// weapon manager, enemy damage receivers and attacks). Call it on each set-up or spawned
// character before it becomes active.
void attachGameRules(engine::Object& root);

// Player hit points for a level: 100 on levels 1 to 3, 60 on every other.
float playerHitPointsFor(int level);
// Damage of one enemy shot on a level.
float enemyShotDamageFor(int level);

}  // namespace combat

}  // namespace ridgeline
