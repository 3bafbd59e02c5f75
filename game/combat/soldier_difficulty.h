#pragma once
#include <string>

namespace shooter {
class EnemyAttack;
class EnemyAI;
}  // namespace shooter

namespace ridgeline {

// How a level's soldiers fight, on top of the per-level toughness and shot damage: the
// reaction time, accuracy, rate and aggression rise smoothly from level 1 to the last,
// and the weapon ("rifle", "smg", "sniper") sets the reach and the rhythm of the fire.
void applySoldierDifficulty(shooter::EnemyAttack& attack, shooter::EnemyAI* ai, const std::string& weapon,
                            int level, int levels);

// A soldier posted on high ground keeps it: no running for cover, no chasing, no flanking.
void holdHighGround(shooter::EnemyAI& ai);

// How many of them may shoot at the player at the same moment: 2 on the first level, 4 on
// the last. More soldiers than that make a level longer, not a sudden death.
int shootersAtOnce(int level, int levels);

}  // namespace ridgeline
