/*
 * Checks what a character's health looks like as percentage labels after hits and heals. A
 * HealingWorld provides the character, the labels and a separate sender, and the tests compare
 * label strings right after each heal without running a frame, so a heal has to change both the
 * health and the text within its own call. The number formatting is tested without a world,
 * because it is a static function.
 */
#include "game/gore/character_healing_ui_example.h"

#include <gtest/gtest.h>

#include "kits/gore/healing.h"
#include "tests/game/gore/healing_fixture.h"

using namespace engine;
using namespace gore;
using namespace ridgeline;
using gore_test::HealingWorld;

// Each handler heals for itself: two on one object heal twice.
TEST(Healing, TwoHandlersOnOneObjectHealTwice) {
    // The read-out answers heals as well as showing them, so with the starter script beside it the
    // sum is 50 + 10 + 10 = 70.
    HealingWorld w(true, true);
    w.setup().health = 50;
    w.sender->HealTotal(10, w.character);
    EXPECT_EQ(w.setup().health, 70.0f);
}

TEST(CharacterHealingUIExample, ReadsOutHealthAndTheValuesWorkedOutFromIt) {
    HealingWorld w(false, true);
    auto& r = *w.readout;
    EXPECT_EQ(w.text(r.totalHealth), "Total Health:100%");
    EXPECT_EQ(w.text(r.focusAMT), "Focus:100%");

    w.hit(50, "RightUpperArm");  // 25 of 50
    EXPECT_EQ(w.text(r.rightArmHealth), "Right Arm Health:50%");
    EXPECT_EQ(w.text(r.totalHealth), "Total Health:75%");
    EXPECT_EQ(w.text(r.accuracyAMT), "Accuracy:75%");
    EXPECT_EQ(w.text(r.meleeDamageAMT), "Melee Damage:75%");
    w.hit(50, "LeftThigh");  // 25 of 100
    EXPECT_EQ(w.text(r.leftLegHealth), "Left Leg Health:75%");
    // 87.5 is the mean of a leg at 75% and a leg at 100%. The total is down to 50 by now, so speed
    // follows the legs.
    EXPECT_EQ(w.text(r.speedAMT), "Speed:87.5%");
    w.hit(4, "Head");  // 20 of 25
    EXPECT_EQ(w.text(r.headHealth), "Head Health:20%");
    EXPECT_EQ(w.text(r.focusAMT), "Focus:20%");
    EXPECT_EQ(w.text(r.totalHealth), "Total Health:30%");

    // Healing limb 9 (extra 1) is read out as damage limb 9, the upper body: only the total
    // and derived values move, which is how the read-out has always behaved.
    w.setup().headHealth = 25;
    w.sender->HealSpecificLimb(1, healing_limb::extra1, w.character);
    EXPECT_EQ(w.text(r.headHealth), "Head Health:20%");
    EXPECT_EQ(w.text(r.focusAMT), "Focus:100%");
    w.sender->HealAllLimbs(100, w.character);
    EXPECT_EQ(w.text(r.headHealth), "Head Health:100%");
    EXPECT_EQ(w.text(r.rightArmHealth), "Right Arm Health:100%");
    w.sender->HealTotal(300, w.character);
    EXPECT_EQ(w.text(r.totalHealth), "Total Health:100%");
}

TEST(CharacterHealingUIExample, PrintsNumbersAsTheGameDoes) {
    struct Case {
        float value;
        const char* text;
    };
    // Thirds print with seven significant digits. The same rounding hides the float error in 0.3f
    // * 100.0f, which is slightly above 30.
    const Case cases[] = {{85.0f, "Total Health:85%"},         {62.5f, "Total Health:62.5%"},
                          {-150.0f, "Total Health:-150%"},     {100.0f / 3.0f, "Total Health:33.33333%"},
                          {0.3f * 100.0f, "Total Health:30%"}, {0.0f, "Total Health:0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(CharacterHealingUIExample::percentText("Total Health:", c.value), c.text) << c.value;
}
