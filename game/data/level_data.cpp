/*
 * Turns the campaign's JSON text into checked Campaign data and answers lookups on it. Control
 * runs from campaign() to parse(), which reads the environments first and then the levels in
 * order, because a level's positions are tested against the buildings of its environment. Small
 * readers convert and range-check single values, and the check functions then test what those
 * values mean together. The first broken rule throws through fail(), so a caller gets a whole
 * valid campaign or none.
 */
#include "game/data/level_data.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/data/levels_json.h"

namespace ridgeline {

namespace level_data {

namespace {
using nlohmann::json;

// In seconds. The error text in parse() spells out the same 60, so the two change together.
constexpr float maxWaveDelay = 60.0f;

// Throws std::runtime_error, which the json::exception handlers in parse() don't catch, so the
// message reaches the caller unchanged. Being noreturn, it also lets named() end without a return
// value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("level data: " + where + ": " + what);
}

// A number as a float; converting a double beyond a float's range would be undefined.
float toFloat(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "a number is expected");
    const double v = j.get<double>();
    // 1e39 is a fine double but lies beyond the largest float, about 3.4e38, so it is refused here
    // before the cast.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(where, "a number is out of range");
    return static_cast<float>(v);
}

// Accepts only numbers written as integers: 2.0 is refused like 2.5.
int toInt(const json& j, const std::string& where) {
    if (!j.is_number_integer()) fail(where, "a whole number is expected");
    // The library keeps non-negative integers as unsigned, so each kind is compared in its own
    // type. Reading a huge unsigned value as signed first could wrap it into the accepted range.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
                               : j.get<std::int64_t>() < INT32_MIN || j.get<std::int64_t>() > INT32_MAX)
        fail(where, "a whole number is out of range");
    return static_cast<int>(j.get<std::int64_t>());
}

// Tests for the key first, so a missing number is reported with its name and place instead of as a
// general structure error.
float number(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j.at(key).is_number())
        fail(where, std::string("'") + key + "' must be a number");
    return toFloat(j.at(key), where + " '" + key + "'");
}

// The second coordinate is z in the file but sits in the vector's y, here and wherever ground
// positions are compared. The arena's edge is allowed: [60, -60] passes, [60.5, 0] fails.
engine::Vec2 point(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        fail(where, "a point is [x, z]");
    engine::Vec2 p(toFloat(j[0], where), toFloat(j[1], where));
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > arenaHalfSize ||
        std::fabs(p.y) > arenaHalfSize)
        fail(where, "point outside the arena");
    return p;
}

// The index of the matching name becomes the enum value: "village" is entry 2 of fightNames, hence
// Fight::Village. The match is exact, capitals included, and a failure lists all the accepted
// names.
template <typename E, std::size_t N>
E named(const std::string& text, const char* const (&names)[N], const std::string& where, const char* what) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<E>(i);
    std::string known;
    for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
    fail(where, std::string(what) + " '" + text + "' is none of " + known);
}

// Both tables must follow the order of their enums, Side and Fight: named() turns an index into a
// value, and sideName() and fightName() turn it back.
constexpr const char* sideNames[] = {"front", "right", "behind", "left"};
constexpr const char* fightNames[] = {"hunt", "open", "village", "defend", "officer", "nest"};

// Reads one enemy of the first set-up or of a wave. Position and yaw are required; a soldier
// without a weapon gets a rifle, and patrol, role and roof may be left out. Where he stands is not
// judged here: checkFooting() must follow, as it needs the environment.
Enemy enemy(const json& j, const std::string& where) {
    Enemy e;
    e.kind = j.value("kind", "");
    if (e.kind != "soldier" && e.kind != "deer")
        fail(where, "kind must be soldier or deer, not '" + e.kind + "'");
    e.weapon = j.value("weapon", e.kind == "soldier" ? "rifle" : "");
    if (e.kind == "soldier" && e.weapon != "rifle" && e.weapon != "smg" && e.weapon != "sniper")
        fail(where, "unknown weapon '" + e.weapon + "'");
    e.position = point(j.at("position"), where);
    e.yaw = number(j, "yaw", where);
    if (j.contains("patrol"))
        for (const auto& p : j.at("patrol")) e.patrol.push_back(point(p, where + " patrol"));
    e.role = j.value("role", "");
    if (!e.role.empty() && e.role != "officer" && e.role != "escort")
        fail(where, "role must be officer or escort, not '" + e.role + "'");
    if (!e.role.empty() && e.kind != "soldier") fail(where, "only soldiers have a role");
    e.roof = j.value("roof", false);
    return e;
}

// Soldiers stand on open ground, or on a roof when they say so; a start inside a building
// would leave a soldier stuck in its walls.
void checkFooting(const Environment& env, const Enemy& e, const std::string& where) {
    // No margin is given, so a position exactly on a building's edge still counts as open ground.
    const Building* b = buildingAt(env, e.position);
    if (e.roof && !b) fail(where, "a soldier on a roof must stand over a building");
    if (!e.roof && b) fail(where, "starts inside a building");
    if (e.roof && !e.patrol.empty()) fail(where, "a soldier on a roof keeps his place: no patrol");
    for (const auto& p : e.patrol)
        if (buildingAt(env, p)) fail(where, "a patrol goes through a building");
}

// What the kind of fight promises, so a level is what its briefing says.
void checkFight(const Level& l, const std::string& where) {
    // Counted over the first set-up and all the waves, so the officer or the roof sniper may
    // arrive late. Each true condition adds 1.
    int officers = 0, snipersOnRoofs = 0;
    auto count = [&](const Enemy& e) {
        officers += e.role == "officer";
        snipersOnRoofs += e.roof && e.weapon == "sniper";
    };
    for (const auto& e : l.enemies) count(e);
    for (const auto& w : l.waves)
        for (const auto& e : w.enemies) count(e);
    if (l.fight == Fight::Officer && officers != 1) fail(where, "an officer fight has exactly one officer");
    if (l.fight != Fight::Officer && officers != 0) fail(where, "an officer outside an officer fight");
    if (l.fight == Fight::Nest && snipersOnRoofs == 0) fail(where, "a sniper nest needs a sniper on a roof");
    if (l.fight == Fight::Defend && l.waves.empty()) fail(where, "a defence needs waves to hold against");
}
}  // namespace

const char* sideName(Side side) {
    return sideNames[static_cast<int>(side)];
}

const char* fightName(Fight fight) {
    return fightNames[static_cast<int>(fight)];
}

// Footprints are aligned with the axes, and size.z, the depth, is measured along the point's y.
// With a width of 10 centred on x = 0 and a margin of 1, x = 5.5 is inside because 5.5 < 6. Where
// footprints overlap, the first in the list wins. The pointer refers into `env` and lasts only
// while its building list is unchanged.
const Building* buildingAt(const Environment& env, engine::Vec2 p, float margin) {
    for (const auto& b : env.buildings)
        if (std::fabs(p.x - b.position.x) < b.size.x * 0.5f + margin &&
            std::fabs(p.y - b.position.y) < b.size.z * 0.5f + margin)
            return &b;
    return nullptr;
}

Side Level::sideOf(engine::Vec2 p) const {
    // Yaw 0 looks along -z with +x to the right; yaw 90 looks along -x.
    const float yaw = glm::radians(playerYaw);
    const engine::Vec2 forward(-std::sin(yaw), -std::cos(yaw));
    const engine::Vec2 right(std::cos(yaw), -std::sin(yaw));
    const engine::Vec2 d = p - playerPosition;
    // The signed angle from straight ahead, positive to the right. At yaw 0, a point 10 units
    // along +x from the player gives atan2(10, 0), which is 90 degrees and so Right; 10 units
    // along -x gives -90, Left.
    const float angle = glm::degrees(std::atan2(glm::dot(d, right), glm::dot(d, forward)));
    if (std::fabs(angle) <= 45.0f) return Side::Front;
    if (std::fabs(angle) >= 135.0f) return Side::Behind;
    return angle > 0.0f ? Side::Right : Side::Left;
}

// Deer count as well as soldiers. parse() holds enemiesNumber to this sum.
int Level::killable() const {
    int n = static_cast<int>(enemies.size());
    for (const auto& w : waves) n += static_cast<int>(w.enemies.size());
    return n;
}

// Levels count from 1 and the vector from 0, so 0 and anything past the last level give null.
const Level* Campaign::level(int number) const {
    if (number < 1 || number > static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(number - 1)];
}

// Uses find, so an unknown name gives null and adds no entry.
const Environment* Campaign::environment(const std::string& name) const {
    auto it = environments.find(name);
    return it == environments.end() ? nullptr : &it->second;
}

// Text that isn't JSON is reported under "file"; a missing key or a wrong type, thrown by the
// library while reading, under "structure".
Campaign parse(std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        fail("file", e.what());
    }
    Campaign c;
    try {
        for (const auto& [name, j] : root.at("environments").items()) {
            Environment env;
            env.name = name;
            env.night = j.value("night", false);
            for (const auto& b : j.at("buildings")) {
                // Width, height, depth; fewer than three entries throw and end up as a structure
                // error.
                const auto& s = b.at("size");
                env.buildings.push_back(
                    {point(b.at("position"), name),
                     {toFloat(s.at(0), name), toFloat(s.at(1), name), toFloat(s.at(2), name)}});
            }
            for (const auto& k : j.at("cover"))
                env.cover.push_back(
                    {k.at("kind").get<std::string>(), point(k.at("position"), name), number(k, "yaw", name)});
            for (const auto& t : j.at("trees")) env.trees.push_back(point(t, name + " tree"));
            c.environments[name] = std::move(env);
        }
        for (const auto& j : root.at("levels")) {
            Level l;
            l.number = toInt(j.at("level"), "levels");
            const std::string where = "level " + std::to_string(l.number);
            // Campaign::level() finds a level by its position in the list, so a gap or a duplicate
            // would hand out the wrong one. With two levels stored, the next must be number 3.
            if (l.number != static_cast<int>(c.levels.size()) + 1)
                fail(where, "levels must be numbered 1, 2, 3, ... in order");
            l.environment = j.at("environment").get<std::string>();
            if (!c.environments.count(l.environment))
                fail(where, "unknown environment '" + l.environment + "'");
            l.night = j.value("night", false);
            l.objective = j.value("objective", "");
            l.fight = named<Fight>(j.value("fight", "open"), fightNames, where, "fight");
            l.briefing = j.value("briefing", "");
            const Environment& env = c.environments.at(l.environment);
            l.playerPosition = point(j.at("player").at("position"), where + " player");
            l.playerYaw = number(j.at("player"), "yaw", where);
            if (buildingAt(env, l.playerPosition)) fail(where, "the player starts inside a building");
            for (const auto& e : j.at("enemies")) {
                l.enemies.push_back(enemy(e, where));
                checkFooting(env, l.enemies.back(), where);
            }
            // Counts the enemies on the field before the wave being read. With 5 at the start and
            // a first wave of 3, that wave may wait for at most 5 kills and the second for at most
            // 8.
            int releasable = static_cast<int>(l.enemies.size());
            for (const auto& w : j.at("waves")) {
                Wave wave;
                wave.afterKills = toInt(w.at("afterKills"), where + " wave");
                // A wave waits for kills among the enemies before it; more than those can
                // never be reached and the level could not be won.
                if (wave.afterKills < 0 || wave.afterKills > releasable)
                    fail(where, "a wave waits for more kills than can happen");
                wave.side = named<Side>(w.value("side", "front"), sideNames, where + " wave", "side");
                if (w.contains("delay")) {
                    wave.delay = toFloat(w.at("delay"), where + " wave delay");
                    // Longer than a minute and the player would think the level stuck.
                    if (!(wave.delay >= 0.0f && wave.delay <= maxWaveDelay))
                        fail(where + " wave", "delay must be 0 to 60 seconds");
                }
                for (const auto& e : w.at("enemies")) {
                    wave.enemies.push_back(enemy(e, where + " wave"));
                    checkFooting(env, wave.enemies.back(), where + " wave");
                    // sideOf() works from the player's start and yaw, so both must be read before
                    // the waves.
                    if (l.sideOf(wave.enemies.back().position) != wave.side)
                        fail(where + " wave", std::string("a soldier of a wave from side '") +
                                                  sideName(wave.side) + "' starts on another side");
                }
                // Added only after the wave's own check, so a wave can't wait for kills among its
                // own soldiers.
                releasable += static_cast<int>(wave.enemies.size());
                l.waves.push_back(std::move(wave));
            }
            l.enemiesNumber = toInt(j.at("enemiesNumber"), where);
            // These are the kills that win the level: a number above the total could never be
            // reached, and one below would end the fight early.
            if (l.enemiesNumber != l.killable())
                fail(where, "enemiesNumber " + std::to_string(l.enemiesNumber) + " but " +
                                std::to_string(l.killable()) + " enemies can die");
            // Must come after the waves are read, since they count towards the officer, nest and
            // defence rules.
            checkFight(l, where);
            if (j.contains("accuracyShift")) {
                l.accuracyShift = toFloat(j.at("accuracyShift"), where + " accuracyShift");
                if (std::fabs(l.accuracyShift) > 0.35f)
                    fail(where, "accuracyShift is a trim of at most 0.35 either way");
            }
            c.levels.push_back(std::move(l));
        }
    } catch (const json::exception& e) {
        fail("structure", e.what());
    }
    if (c.levels.size() != 60)
        fail("file", "there must be 60 levels, not " + std::to_string(c.levels.size()));
    return c;
}

// The first call parses, and later calls return the same object, so references and pointers into
// it stay good while the program runs. If parsing throws, nothing is kept and the next call tries
// again.
const Campaign& campaign() {
    static const Campaign built = parse(levelsJson());
    return built;
}

}  // namespace level_data

}  // namespace ridgeline
