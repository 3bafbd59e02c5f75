/*
 * Checks how healing calls change a character's health numbers and what they leave alone. A table
 * test gives each case its own world, sets starting values, makes one or two healing calls through
 * the sender and reads the result at once. A second test runs in one world and goes through damage
 * first, to show that restored numbers bring back neither a cut hand nor a dead character.
 */
#include "kits/gore/healing_events.h"

#include <gtest/gtest.h>

#include <functional>

#include "kits/gore/healing.h"
#include "kits/gore/healing_starter_script.h"
#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::GoreWorld;

namespace {

// A character that heals itself (HealingStarterScript) and a healing sender beside it.
struct HealingWorld : GoreWorld {
    HealingEvents* sender = nullptr;

    HealingWorld() {
        character->addComponent<HealingStarterScript>();
        sender = &scene().createObject("Healer").addComponent<HealingEvents>();
        // The frame runs before a test changes anything, so the two components just added have had
        // one update by then.
        world.frame();
    }
};

}  // namespace

TEST(Healing, RaisesHealthAndCapsItWithoutTouchingAnythingElse) {
    struct Case {
        const char* what;
        std::function<void(CharacterSetup&)> before;
        std::function<void(HealingEvents&, Object*)> heal;
        std::function<void(const CharacterSetup&)> check;
    };
    // Each case has three steps: before sets the starting numbers, heal makes the calls and check
    // reads them back. The amount is added and then capped: 40 + 300 stops at 100, while 40 - 50
    // gives -10, as nothing holds the value at zero.
    const Case cases[] = {
        {"300 on 40 of 100 stops at 100", [](CharacterSetup& c) { c.health = 40; },
         [](HealingEvents& h, Object* t) { h.HealTotal(300, t); },
         [](const CharacterSetup& c) { EXPECT_EQ(c.health, 100.0f); }},
        {"a negative amount lowers it", [](CharacterSetup& c) { c.health = 40; },
         [](HealingEvents& h, Object* t) { h.HealTotal(-50, t); },
         [](const CharacterSetup& c) { EXPECT_EQ(c.health, -10.0f); }},
        {"healing limb 9 is extra 1, not the upper body",
         [](CharacterSetup& c) {
             c.extra1Health = 10;
             c.health = 50;
         },
         [](HealingEvents& h, Object* t) { h.HealSpecificLimb(50, 9, t); },
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.extra1Health, 60.0f);
             EXPECT_EQ(c.health, 50.0f);
         }},
        {"healing limb 13 and more do nothing", [](CharacterSetup& c) { c.extra4Health = 10; },
         [](HealingEvents& h, Object* t) {
             // One index past the last limb and one below the first: both must be ignored, not
             // clamped to a neighbour.
             h.HealSpecificLimb(50, 13, t);
             h.HealSpecificLimb(50, -1, t);
         },
         [](const CharacterSetup& c) { EXPECT_EQ(c.extra4Health, 10.0f); }},
        {"healing limb 7 is the right forearm", [](CharacterSetup& c) { c.rightForArmHealth = 0; },
         [](HealingEvents& h, Object* t) { h.HealSpecificLimb(20, 7, t); },
         [](const CharacterSetup& c) { EXPECT_EQ(c.rightForArmHealth, 20.0f); }},
        {"all limbs, overall health unchanged",
         [](CharacterSetup& c) {
             c.health = 30;
             c.headHealth = c.leftLegHealth = c.extra3Health = 0;
         },
         [](HealingEvents& h, Object* t) { h.HealAllLimbs(60, t); },
         [](const CharacterSetup& c) {
             EXPECT_EQ(c.health, 30.0f);
             // Each limb has its own ceiling: from 0, the same 60 points stop at 25 for the head
             // but count in full for the leg and extra 3.
             EXPECT_EQ(c.headHealth, 25.0f);
             EXPECT_EQ(c.leftLegHealth, 60.0f);
             EXPECT_EQ(c.extra3Health, 60.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HealingWorld w;
        c.before(w.setup());
        c.heal(*w.sender, w.character);
        c.check(w.setup());
    }
}

// Healing does not undo what the damage model did: a cut hand stays cut, the dead stay dead.
TEST(Healing, CutPartsStayCutAndTheDeadStayDead) {
    HealingWorld w;
    w.hit(100, "RightHand");
    ASSERT_TRUE(w.setup().rightHandOff);
    w.sender->HealSpecificLimb(50, healing_limb::rightHand, w.character);
    EXPECT_EQ(w.setup().rightHandHealth, 25.0f);
    EXPECT_TRUE(w.setup().rightHandOff);
    EXPECT_FALSE(w.setup().rightHands.front()->activeSelf());

    w.hit(200, "Chest");
    // The 0.2 s lets the death take effect before the healing arrives, so this heals a dead
    // character, not a dying one.
    w.world.advance(0.2);
    w.sender->HealTotal(300, w.character);
    EXPECT_EQ(w.setup().health, 100.0f);
    EXPECT_FALSE(w.setup().canSpawn);
    EXPECT_FALSE(w.setup().renderers->activeSelf());
}
