#include "game/data/credit.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Every credit of the game goes through here; near the top of the range it stops there.
TEST(Credit, SaturatesAtTheTopOfTheRange) {
    struct Case {
        int balance, amount, after;
    } cases[] = {
        {0, 200, 200},         {2147483640, 5, 2147483645}, {2147483640, 200, INT_MAX},
        {INT_MAX, 1, INT_MAX}, {INT_MAX, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        engine::Settings s;
        s.setInt("gold", c.balance);
        ridgeline::credit(s, "gold", c.amount);
        EXPECT_EQ(s.getInt("gold"), c.after) << c.balance << " + " << c.amount;
    }
    engine::Settings fresh;
    ridgeline::credit(fresh, "gernade", 1);
    EXPECT_EQ(fresh.getInt("gernade"), 1) << "a key never written starts at 0";
}

}  // namespace
