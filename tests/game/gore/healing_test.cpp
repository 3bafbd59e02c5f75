/*
 * Covers healing from the sender through to the character's health fields, the read-out and the
 * demonstration menu. A sender is given an amount and a target, and the healing handlers on that
 * target raise the fields; the tests set fields directly or deal hits first, heal, then check at
 * once without a frame in between. How many handlers the character carries matters, because each
 * applies the full amount, so most tests use just one.
 */
#include "game/gore/healing.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "tests/game/gore/gore_fixture.h"

using namespace engine;
using namespace ridgeline;
using gore_test::GoreWorld;

namespace {

// A character with a healing sender beside it; `handlers` healing handlers on the character.
struct HealingWorld : GoreWorld {
    // The sender sits on an object of its own, so the character is reached through the target
    // argument. The read-out stays null unless it was asked for.
    HealingEvents* sender = nullptr;
    CharacterHealingUIExample* readout = nullptr;
    std::vector<Ref<ui::Text>> texts;

    // Components and labels are all in place before the one frame at the end, so the read-out has
    // its labels when it first runs and already shows 100% when a test begins.
    explicit HealingWorld(bool starter, bool withReadout) {
        if (starter) character->addComponent<HealingStarterScript>();
        if (withReadout) {
            readout = &character->addComponent<CharacterHealingUIExample>();
            for (auto* field :
                 {&readout->totalHealth, &readout->headHealth, &readout->rightArmHealth,
                  &readout->leftArmHealth, &readout->rightLegHealth, &readout->leftLegHealth,
                  &readout->accuracyAMT, &readout->speedAMT, &readout->meleeDamageAMT, &readout->focusAMT}) {
                Object& o = scene().createObject("Text");
                *field = &o.addComponent<ui::Text>();
            }
        }
        sender = &scene().createObject("Healer").addComponent<HealingEvents>();
        world.frame();
    }
    // An unset label gives a text that matches no expected string, so the test fails with a
    // readable message instead of crashing.
    std::string text(const Ref<ui::Text>& t) { return t ? t->text : "(none)"; }
};

}  // namespace

// Each case prepares the fields, heals once and checks. Writing the fields directly keeps the
// damage model out of it, so the sums stay simple: limb 9 goes from 10 to 60, and -50 on 40 gives
// -10, as there is a cap at the top but no floor at zero.
TEST(Healing, RaisesHealthAndCapsItWithoutTouchingAnythingElse) {
    struct Case {
        const char* what;
        std::function<void(CharacterSetup&)> before;
        std::function<void(HealingEvents&, Object*)> heal;
        std::function<void(const CharacterSetup&)> check;
    };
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
             // Limbs have their own caps: 60 from zero stops at 25 for the head, but fits whole in
             // the leg.
             EXPECT_EQ(c.headHealth, 25.0f);
             EXPECT_EQ(c.leftLegHealth, 60.0f);
             EXPECT_EQ(c.extra3Health, 60.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps changed fields from leaking into the next. With a second
        // handler the amounts would be applied twice.
        HealingWorld w(true, false);
        c.before(w.setup());
        c.heal(*w.sender, w.character);
        c.check(w.setup());
    }
}

// Healing does not undo what the damage model did: a cut hand stays cut, the dead stay dead.
TEST(Healing, CutPartsStayCutAndTheDeadStayDead) {
    HealingWorld w(true, false);
    w.hit(100, "RightHand");
    // The rest of the test means nothing if the hand is still on, so a failure here ends it.
    ASSERT_TRUE(w.setup().rightHandOff);
    w.sender->HealSpecificLimb(50, healing_limb::rightHand, w.character);
    EXPECT_EQ(w.setup().rightHandHealth, 25.0f);
    // Healing raises the number only. The flag and the hidden hand model are separate state, so
    // code that wants to know whether a part is there must not go by its health.
    EXPECT_TRUE(w.setup().rightHandOff);
    EXPECT_FALSE(w.setup().rightHands.front()->activeSelf());

    w.hit(200, "Chest");
    w.world.advance(0.2);
    w.sender->HealTotal(300, w.character);
    // Full health on a dead character is expected: the heal arrives 0.2 s after the fatal hit and
    // restores the number, while the spawn flag and the hidden renderers stay as death left them.
    EXPECT_EQ(w.setup().health, 100.0f);
    EXPECT_FALSE(w.setup().canSpawn);
    EXPECT_FALSE(w.setup().renderers->activeSelf());
}

// Each handler heals for itself: two on one object heal twice.
TEST(Healing, TwoHandlersOnOneObjectHealTwice) {
    // This world has both handlers, the starter script and the read-out, so 50 becomes 50 + 10 +
    // 10.
    HealingWorld w(true, true);
    w.setup().health = 50;
    w.sender->HealTotal(10, w.character);
    EXPECT_EQ(w.setup().health, 70.0f);
}

// Runs without the starter script, so the read-out itself does the healing that the later steps
// rely on.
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
    EXPECT_EQ(w.text(r.speedAMT), "Speed:87.5%");
    w.hit(4, "Head");  // 20 of 25
    EXPECT_EQ(w.text(r.headHealth), "Head Health:20%");
    EXPECT_EQ(w.text(r.focusAMT), "Focus:20%");
    // The three hits took 25, 25 and 20 from the total of 100, the same amounts that they took
    // from the limbs.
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
    // From 30, a heal of 300 stops at the cap, so the label cannot go above 100%.
    EXPECT_EQ(w.text(r.totalHealth), "Total Health:100%");
}

TEST(CharacterHealingUIExample, PrintsNumbersAsTheGameDoes) {
    struct Case {
        float value;
        const char* text;
    };
    // The cases cover whole numbers, a fraction, a negative, zero and two inexact floats. 100 / 3
    // shows the limit of seven significant digits, and 0.3f * 100.0f shows that rounding to it
    // removes the stray error.
    const Case cases[] = {{85.0f, "Total Health:85%"},         {62.5f, "Total Health:62.5%"},
                          {-150.0f, "Total Health:-150%"},     {100.0f / 3.0f, "Total Health:33.33333%"},
                          {0.3f * 100.0f, "Total Health:30%"}, {0.0f, "Total Health:0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(CharacterHealingUIExample::percentText("Total Health:", c.value), c.text) << c.value;
}

// The demonstration buttons drive the sender with their fixed amounts.
TEST(MenuHealing, ButtonsHealWithFixedAmounts) {
    HealingWorld w(true, false);
    Object& menuObject = w.scene().createObject("Menu");
    // The menu's object gets a sender of its own, added before the menu; the fixture's sender is
    // not used here.
    menuObject.addComponent<HealingEvents>();
    auto& menu = menuObject.addComponent<MenuHealing>();
    menu.target = w.character;
    // The cursor is locked first so that the check after the frame proves the menu released it,
    // which its buttons need to be clickable.
    w.world.engine().input().setCursorLocked(true);
    w.world.frame();
    EXPECT_FALSE(w.world.engine().input().cursorLocked());
    CharacterSetup& c = w.setup();
    // Low starting values make each rise visible. The checks show end values, and total health
    // stops at its cap of 100, so they do not give the exact amount behind that button.
    c.health = 1;
    c.leftUpperArmHealth = 0;
    c.rightLegHealth = 0;
    menu.AddTotalHealth();
    EXPECT_EQ(c.health, 100.0f);
    menu.AddtoLimbHealth(healing_limb::leftUpperArm);
    EXPECT_EQ(c.leftUpperArmHealth, 50.0f);
    menu.AddtoAllLimbs();
    EXPECT_EQ(c.rightLegHealth, 100.0f);
}
