#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace ridgeline {

// The 60 levels and the places they are fought in, loaded from levels.json (compiled into
// the program) and validated on load.
namespace level_data {

struct Building {
    engine::Vec2 position;  // ground-plane centre (x, z)
    engine::Vec3 size;      // width, height, depth
};

struct Cover {
    std::string kind;  // crate, sandbags, wall, log, rock
    engine::Vec2 position;
    float yaw = 0.0f;
};

struct Environment {
    std::string name;
    bool night = false;
    std::vector<Building> buildings;
    std::vector<Cover> cover;
    std::vector<engine::Vec2> trees;
};

struct Enemy {
    std::string kind;    // soldier or deer
    std::string weapon;  // rifle, smg, sniper (soldiers)
    engine::Vec2 position;
    float yaw = 0.0f;
    std::vector<engine::Vec2> patrol;
    std::string role;   // "", "officer" (tougher, leads) or "escort" (keeps by him)
    bool roof = false;  // stands on the roof of the building at `position`
};

// Where something lies seen from the player's start, looking along his yaw: each side is
// the quarter of the compass round that direction.
enum class Side { Front, Right, Behind, Left };
const char* sideName(Side side);

// Released once the battle's kill count reaches `afterKills`, and on the field `delay`
// seconds after that.
struct Wave {
    int afterKills = 0;
    float delay = 0.0f;
    Side side = Side::Front;  // every one of its soldiers starts on this side
    std::vector<Enemy> enemies;
};

// The kinds of fight, in the order the campaign brings them in.
enum class Fight { Hunt, Open, Village, Defend, Officer, Nest };
const char* fightName(Fight fight);

struct Level {
    int number = 0;
    std::string environment;
    bool night = false;
    std::string objective;
    Fight fight = Fight::Open;
    std::string briefing;  // one line: what is special about this level
    engine::Vec2 playerPosition;
    float playerYaw = 0.0f;
    std::vector<Enemy> enemies;
    std::vector<Wave> waves;
    int enemiesNumber = 0;  // kills that win the level
    // Added to every soldier's chance to hit: the level's own trim on the campaign's curve,
    // for a layout that plays harder or easier than its neighbours.
    float accuracyShift = 0.0f;

    // Every enemy that can die in the level: the first set-up and every wave.
    int killable() const;
    Side sideOf(engine::Vec2 point) const;
};

struct Campaign {
    std::map<std::string, Environment> environments;
    std::vector<Level> levels;  // entry L - 1 is level L

    const Level* level(int number) const;
    const Environment* environment(const std::string& name) const;
};

constexpr float arenaHalfSize = 60.0f;

// The building whose footprint holds `point`, grown by `margin`; null on open ground.
const Building* buildingAt(const Environment& env, engine::Vec2 point, float margin = 0.0f);

// Parses and validates; throws std::runtime_error naming what is wrong.
Campaign parse(std::string_view json);
// The built-in campaign, parsed once.
const Campaign& campaign();
// How many levels the campaign has: the last level's number.
inline int levelCount() {
    return static_cast<int>(campaign().levels.size());
}

// The gold a victory pays: 200 for levels 1 to 10, 100 more for each ten after; 0 for a
// number that is no level.
inline int rewardFor(int level) {
    if (level < 1 || level > levelCount()) return 0;
    return 200 + 100 * ((level - 1) / 10);
}

}  // namespace level_data

}  // namespace ridgeline
