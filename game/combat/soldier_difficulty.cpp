#include "game/combat/soldier_difficulty.h"

#include <algorithm>
#include <cmath>

#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"

namespace ridgeline {

void applySoldierDifficulty(shooter::EnemyAttack& attack, shooter::EnemyAI* ai, const std::string& weapon,
                            int level, int levels) {
    const float skill =
        std::clamp(static_cast<float>(level - 1) / static_cast<float>(std::max(levels - 1, 1)), 0.0f, 1.0f);
    attack.accuracy = 0.36f + 0.1f * skill;
    attack.burstPauseMin = 1.4f - 0.4f * skill;
    attack.burstPauseMax = 2.4f - 0.6f * skill;
    attack.range = 80.0f;
    if (ai) {
        ai->reactionTime = 1.1f - 0.4f * skill;
        ai->aggression = 0.15f + 0.7f * skill;
        ai->viewDistance = 60.0f;
        ai->attackRange = 55.0f;
    }
    if (weapon == "smg") {
        attack.fireInterval = 0.08f;
        attack.range = 45.0f;
        attack.accuracyFalloff = 0.02f;
        if (ai) ai->attackRange = 30.0f;
    } else if (weapon == "sniper") {
        attack.fireInterval = 1.4f;
        attack.burstMin = attack.burstMax = 1;
        attack.range = 110.0f;
        attack.accuracyFalloff = 0.004f;
        attack.fireSound = "shot_sniper";
        if (ai) {
            ai->viewDistance = 110.0f;
            ai->attackRange = 100.0f;
        }
    }
}

void holdHighGround(shooter::EnemyAI& ai) {
    ai.aggression = 0.0f;
    ai.coverSearchRadius = 0.0f;
}

int shootersAtOnce(int level, int levels) {
    const float skill =
        std::clamp(static_cast<float>(level - 1) / static_cast<float>(std::max(levels - 1, 1)), 0.0f, 1.0f);
    return 2 + static_cast<int>(std::lround(1.0f * skill));
}

}  // namespace ridgeline
