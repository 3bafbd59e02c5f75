/*
 * Checks the campaign's data and the parser that guards it. The first test walks the 60 levels and
 * shows that each can be won at exactly its stated count and that its waves can all be reached.
 * The second gives small broken JSON texts to `parse` and expects an exception whose message names
 * the fault. Those texts are put together from shared pieces, which keeps the fault of each one
 * easy to see.
 */
#include "game/data/level_data.h"

#include <gtest/gtest.h>

#include <set>

using namespace ridgeline;

using namespace level_data;

TEST(LevelData, EveryLevelCanBeWonExactlyAtItsCount) {
    const Campaign& c = campaign();
    // An assertion that ends the test, because the lines after the loop dereference levels 1, 2
    // and 60.
    ASSERT_EQ(c.levels.size(), 60u);
    std::set<std::string> environments;
    for (const Level& l : c.levels) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        // The enemies that can die are exactly the kills that win: no level unwinnable
        // or won early.
        EXPECT_EQ(l.killable(), l.enemiesNumber);
        EXPECT_GT(l.enemiesNumber, 0);
        // The most kills possible before the next wave: the enemies there at the start plus those
        // of the waves already passed. With 2 at the start and a first wave of 3, the second wave
        // may wait for at most 5 kills.
        int reachable = static_cast<int>(l.enemies.size());
        for (const Wave& w : l.waves) {
            EXPECT_LE(w.afterKills, reachable) << "a wave that never comes";
            // Added only after the check, since a wave's own enemies cannot die before it has
            // come.
            reachable += static_cast<int>(w.enemies.size());
        }
        environments.insert(l.environment);
    }
    // The set keeps each name once, so its size is the number of different environments in use.
    EXPECT_GE(environments.size(), 5u);
    const Level& first = *c.level(1);
    EXPECT_EQ(first.objective, "Kill 1 Deer");
    ASSERT_EQ(first.enemies.size(), 1u);
    EXPECT_EQ(first.enemies[0].kind, "deer");
    EXPECT_GT(c.level(60)->enemiesNumber, c.level(2)->enemiesNumber) << "battles grow";
    // Levels count from 1, so the numbers just outside 1 to 60 must give null and not a
    // neighbouring level.
    EXPECT_EQ(c.level(0), nullptr);
    EXPECT_EQ(c.level(61), nullptr);
}

TEST(LevelData, RejectsDataThatCouldBreakABattle) {
    // A place with nothing on it, for faults that have to do with numbers, kinds and counts and
    // not with buildings.
    const std::string env = R"("environments": {"e": {"buildings": [], "cover": [], "trees": []}})";
    // One house in the middle; the player starts at z = 50 looking down -z.
    const std::string house =
        R"("environments": {"e": {"buildings": [{"position": [0, 0], "size": [8, 4, 8]}], "cover": [], "trees": []}})";
    // Leaves the enemies array open, so the caller closes it with `]`. `more` adds fields to the
    // soldier and has to begin with a comma, as in the roof case.
    auto soldierAt = [](const std::string& at, const std::string& more = "") {
        return R"("enemies": [{"kind": "soldier", "position": )" + at + R"(, "yaw": 0)" + more + "}";
    };
    // Wraps the fields in a level 1 whose player stands at z = 50. A soldier at z = 20 is
    // therefore in front of the player, which is what makes the wave from 'behind' wrong.
    auto level = [](const std::string& body) {
        return R"({"level": 1, "environment": "e", "player": {"position": [0, 50], "yaw": 0}, )" + body + "}";
    };
    // `error` is a part of the expected message, not the whole of it.
    struct Case {
        std::string json;
        const char* error;
    };
    // Each text holds at most one level and would fail the count of 60 as well, so faults inside a
    // level must be reported before that count is checked. The fifth text has no other fault and
    // gets as far as the count. In the house cases, [0, 0] lies in the building and [20, 0] is
    // clear of it.
    const Case cases[] = {
        {"{" + env + R"(, "levels": [)" + level(R"("enemies": [], "waves": [], "enemiesNumber": 2)") + "]}",
         "enemiesNumber 2 but 0 enemies can die"},
        {"{" + env + R"(, "levels": [)" +
             level(
                 R"("enemies": [], "waves": [{"afterKills": 1, "enemies": [{"kind": "soldier", "position": [0, 0], "yaw": 0}]}], "enemiesNumber": 1)") +
             "]}",
         "a wave waits for more kills than can happen"},
        {"{" + env + R"(, "levels": [)" +
             level(
                 R"("enemies": [{"kind": "tank", "position": [0, 0], "yaw": 0}], "waves": [], "enemiesNumber": 1)") +
             "]}",
         "kind must be soldier or deer"},
        {"{" + env + R"(, "levels": [)" +
             level(
                 R"("enemies": [{"kind": "deer", "position": [0, 900], "yaw": 0}], "waves": [], "enemiesNumber": 1)") +
             "]}",
         "point outside the arena"},
        {"{" + env + R"(, "levels": [)" + level(R"("enemies": [], "waves": [], "enemiesNumber": 0)") + "]}",
         "there must be 60 levels"},
        {"{ not json", "level data: file"},
        // Numbers no int or float can hold: converting them was undefined.
        {"{" + env + R"(, "levels": [{"level": 1e300}]})", "a whole number is expected"},
        {"{" + env + R"(, "levels": [{"level": 4294967297}]})", "a whole number is out of range"},
        {"{" + env + R"(, "levels": [)" +
             level(R"("enemies": [], "waves": [], "enemiesNumber": -9223372036854775808)") + "]}",
         "out of range"},
        {R"({"environments": {"e": {"buildings": [{"position": [0, 0], "size": [1e300, 1, 1]}], "cover": [], "trees": []}}, "levels": []})",
         "a number is out of range"},
        // A set-up that does not stand on the place, or is not the fight it names.
        {"{" + house + R"(, "levels": [)" +
             level(R"("fight": "siege", "enemies": [], "waves": [], "enemiesNumber": 0)") + "]}",
         "fight 'siege' is none of hunt, open"},
        {"{" + house + R"(, "levels": [)" +
             level(soldierAt("[0, 0]") + R"(], "waves": [], "enemiesNumber": 1)") + "]}",
         "starts inside a building"},
        {"{" + house + R"(, "levels": [)" +
             level(soldierAt("[20, 0]", R"(, "roof": true)") + R"(], "waves": [], "enemiesNumber": 1)") +
             "]}",
         "must stand over a building"},
        {"{" + house + R"(, "levels": [)" +
             level(
                 R"("enemies": [], "waves": [{"afterKills": 0, "side": "behind", "enemies": [{"kind": "soldier", "position": [0, 20], "yaw": 0}]}], "enemiesNumber": 1)") +
             "]}",
         "a soldier of a wave from side 'behind' starts on another side"},
        {"{" + house + R"(, "levels": [)" +
             level(
                 R"("enemies": [], "waves": [{"afterKills": 0, "side": "north", "enemies": []}], "enemiesNumber": 0)") +
             "]}",
         "side 'north' is none of"},
        // A wave held back longer than a minute, or before its kills: the level reads as stuck.
        {"{" + house + R"(, "levels": [)" +
             level(
                 R"("enemies": [], "waves": [{"afterKills": 0, "delay": 90, "enemies": []}], "enemiesNumber": 0)") +
             "]}",
         "delay must be 0 to 60 seconds"},
        {"{" + house + R"(, "levels": [)" +
             level(
                 R"("enemies": [], "waves": [{"afterKills": 0, "delay": -1, "enemies": []}], "enemiesNumber": 0)") +
             "]}",
         "delay must be 0 to 60 seconds"},
        {"{" + house + R"(, "levels": [)" +
             level(R"("fight": "officer", )" + soldierAt("[20, 0]") +
                   R"(], "waves": [], "enemiesNumber": 1)") +
             "]}",
         "exactly one officer"},
        {"{" + house + R"(, "levels": [)" +
             level(R"("fight": "nest", )" + soldierAt("[20, 0]") + R"(], "waves": [], "enemiesNumber": 1)") +
             "]}",
         "a sniper nest needs a sniper on a roof"},
        {"{" + house + R"(, "levels": [)" +
             level(R"("accuracyShift": 0.5, "enemies": [], "waves": [], "enemiesNumber": 0)") + "]}",
         "accuracyShift is a trim of at most 0.35"},
    };
    for (const auto& c : cases) {
        try {
            // Returning at all is the failure here; ADD_FAILURE records it and lets the remaining
            // cases run.
            parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            // Looking for the named fault, and not just for an exception, keeps a text from
            // passing because it was refused for another reason. Only a runtime_error is caught,
            // so an exception outside that type fails the test.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}
