#pragma once
#include <string>

#include "game/data/level_data.h"

namespace shooter {
class EnemyAttack;
class EnemyAI;
}  // namespace shooter

namespace ridgeline {

// How well a level's soldiers fight, on top of the per-level toughness and shot damage: the
// reaction time, accuracy, rate and aggression follow smooth curves from level 1 to the
// last, the weapon ("rifle", "smg", "sniper") sets the reach and the rhythm of the fire,
// and the night and the kind of fight shade them (a defence is fired at from every side,
// open ground only from the front).
void applySoldierDifficulty(shooter::EnemyAttack& attack, shooter::EnemyAI* ai, const std::string& weapon,
                            int level, int levels, bool night = false,
                            level_data::Fight fight = level_data::Fight::Open, float accuracyShift = 0.0f);

// A soldier posted on high ground keeps it: no running for cover, no chasing, no flanking.
void holdHighGround(shooter::EnemyAI& ai);

// How many of them may shoot at the player at the same moment: 3 on every level. More
// soldiers than that make a level longer, not a sudden death.
int shootersAtOnce(int level, int levels);

}  // namespace ridgeline
