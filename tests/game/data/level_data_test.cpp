#include "game/data/level_data.h"

#include <gtest/gtest.h>

#include <set>

using namespace ridgeline;

using namespace level_data;

TEST(LevelData, EveryLevelCanBeWonExactlyAtItsCount) {
    const Campaign& c = campaign();
    ASSERT_EQ(c.levels.size(), 60u);
    std::set<std::string> environments;
    for (const Level& l : c.levels) {
        SCOPED_TRACE("level " + std::to_string(l.number));
        // The enemies that can die are exactly the kills that win: no level unwinnable
        // or won early.
        EXPECT_EQ(l.killable(), l.enemiesNumber);
        EXPECT_GT(l.enemiesNumber, 0);
        int reachable = static_cast<int>(l.enemies.size());
        for (const Wave& w : l.waves) {
            EXPECT_LE(w.afterKills, reachable) << "a wave that never comes";
            reachable += static_cast<int>(w.enemies.size());
        }
        environments.insert(l.environment);
    }
    EXPECT_GE(environments.size(), 5u);
    const Level& first = *c.level(1);
    EXPECT_EQ(first.objective, "Kill 1 Deer");
    ASSERT_EQ(first.enemies.size(), 1u);
    EXPECT_EQ(first.enemies[0].kind, "deer");
    EXPECT_GT(c.level(60)->enemiesNumber, c.level(2)->enemiesNumber) << "battles grow";
    EXPECT_EQ(c.level(0), nullptr);
    EXPECT_EQ(c.level(61), nullptr);
}

TEST(LevelData, RejectsDataThatCouldBreakABattle) {
    const std::string env = R"("environments": {"e": {"buildings": [], "cover": [], "trees": []}})";
    auto level = [](const std::string& body) {
        return R"({"level": 1, "environment": "e", "player": {"position": [0, 50], "yaw": 0}, )" + body + "}";
    };
    struct Case {
        std::string json;
        const char* error;
    };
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
    };
    for (const auto& c : cases) {
        try {
            parse(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}
