#include "game/combat/soldier_difficulty.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"

namespace ridgeline {

namespace {

// A value given at a few levels and drawn straight between them. The levels' own rules
// (toughness 50 + 4 a level, a shot's damage 0.3 + 0.05 a level, 100 then 60 hit points for
// the player) make a hit nine times as costly on the last level as on the first: the
// curve below keeps the soldiers hitting often early, where a hit costs little, and lets
// the rising damage and the rising numbers carry the late levels.
struct Point {
    float level;
    float value;
};

template <std::size_t N>
float along(const std::array<Point, N>& curve, float level) {
    if (level <= curve.front().level) return curve.front().value;
    for (std::size_t i = 1; i < N; ++i)
        if (level <= curve[i].level) {
            const float t = (level - curve[i - 1].level) / (curve[i].level - curve[i - 1].level);
            return curve[i - 1].value + t * (curve[i].value - curve[i - 1].value);
        }
    return curve.back().value;
}

// Levels as laid out for a campaign of 60; a longer or shorter one is stretched to fit.
float campaignLevel(int level, int levels) {
    const float span = static_cast<float>(std::max(levels - 1, 1));
    return 1.0f + 59.0f * std::clamp(static_cast<float>(level - 1) / span, 0.0f, 1.0f);
}

// Chance to hit a still player close by; less per metre (below) and when either moves.
constexpr std::array<Point, 9> accuracyCurve{{{1, 0.85f},
                                              {10, 0.72f},
                                              {20, 0.61f},
                                              {30, 0.52f},
                                              {40, 0.47f},
                                              {45, 0.45f},
                                              {50, 0.41f},
                                              {55, 0.34f},
                                              {60, 0.32f}}};
// How fast that chance falls off per metre. The first fights are over before their few
// soldiers get many rounds off, so those few carry across the field. Late soldiers are
// deadly close by and poor at range: a player who keeps them off wins, one who lets them
// in is overrun.
constexpr std::array<Point, 4> falloffCurve{{{1, 0.003f}, {8, 0.008f}, {50, 0.008f}, {60, 0.014f}}};
// Seconds from noticing the player to the first shot.
constexpr std::array<Point, 4> reactionCurve{{{1, 0.15f}, {12, 0.2f}, {30, 0.5f}, {60, 0.5f}}};
// Pause between bursts, shortest and longest: short in the first fights for the same reason.
constexpr std::array<Point, 5> pauseMinCurve{{{1, 0.35f}, {8, 0.65f}, {30, 0.9f}, {50, 0.9f}, {60, 0.5f}}};
constexpr std::array<Point, 5> pauseMaxCurve{{{1, 0.8f}, {8, 1.3f}, {30, 1.6f}, {50, 1.6f}, {60, 1.0f}}};
// How soon they press on and go round the player's side.
constexpr std::array<Point, 4> aggressionCurve{{{1, 0.35f}, {30, 0.55f}, {50, 0.75f}, {60, 1.0f}}};

// Shading by the kind of fight, measured with the playtest: soldiers who come from behind
// and the flanks get more shots in than those facing the player across open ground.
float fightAccuracy(level_data::Fight fight) {
    switch (fight) {
        case level_data::Fight::Open:
            return 0.05f;
        case level_data::Fight::Defend:
            return -0.04f;
        default:
            return 0.0f;
    }
}

}  // namespace

void applySoldierDifficulty(shooter::EnemyAttack& attack, shooter::EnemyAI* ai, const std::string& weapon,
                            int level, int levels, bool night, level_data::Fight fight, float accuracyShift) {
    const float at = campaignLevel(level, levels);
    attack.accuracy = along(accuracyCurve, at) + fightAccuracy(fight) + accuracyShift;
    // By night they aim at a shape and a muzzle flash, as the player does.
    if (night) attack.accuracy -= 0.05f;
    attack.accuracyFalloff = along(falloffCurve, at);
    // A player on the move is harder to hit, but not so much that every shot at him is
    // left to the floor of the odds: the curve above still tells.
    attack.targetMovingPenalty = 0.12f;
    attack.minimumAccuracy = 0.03f;
    attack.burstPauseMin = along(pauseMinCurve, at);
    attack.burstPauseMax = along(pauseMaxCurve, at);
    attack.range = 80.0f;
    if (ai) {
        ai->reactionTime = along(reactionCurve, at);
        ai->aggression = along(aggressionCurve, at);
        // They see as far by night as by day: a player picks out their muzzle flashes and
        // the men under the street lamps, and a night fight they could not see into was won
        // without a shot fired back.
        ai->viewDistance = 65.0f;
        ai->attackRange = 55.0f;
    }
    if (weapon == "smg") {
        // Its bursts are twice as fast as a rifle's: each round is a poorer bet.
        attack.accuracy -= 0.05f;
        attack.fireInterval = 0.08f;
        attack.range = 45.0f;
        attack.accuracyFalloff = 0.016f;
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
    // Three from the first fight on, so every soldier gets his turn early. Late in the
    // campaign the next wave comes on before the field is clear, and a player caught
    // between two groups must feel it: more may fire at once there, each a poorer shot
    // (the accuracy curve falls), so a fight taken one group at a time costs no more than
    // before, and one taken badly is lost.
    const float at = campaignLevel(level, levels);
    if (at >= 51.0f) return 10;
    if (at >= 41.0f) return 4;
    return 3;
}

}  // namespace ridgeline
