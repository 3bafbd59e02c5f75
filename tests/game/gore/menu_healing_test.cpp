/*
 * Places the healing menu beside the component it sends through, aims it at the fixture's
 * character and checks the health left by each button.
 */
#include "game/gore/menu_healing.h"

#include <gtest/gtest.h>

#include "kits/gore/healing.h"
#include "tests/game/gore/healing_fixture.h"

using namespace engine;
using namespace gore;
using namespace ridgeline;
using gore_test::HealingWorld;

// The demonstration buttons drive the sender with their fixed amounts.
TEST(MenuHealing, ButtonsHealWithFixedAmounts) {
    HealingWorld w(true, false);
    Object& menuObject = w.scene().createObject("Menu");
    menuObject.addComponent<HealingEvents>();
    auto& menu = menuObject.addComponent<MenuHealing>();
    menu.target = w.character;
    w.world.engine().input().setCursorLocked(true);
    // The cursor starts locked, so a frame has to run before the check: it is the running menu
    // that frees it.
    w.world.frame();
    EXPECT_FALSE(w.world.engine().input().cursorLocked());
    CharacterSetup& c = w.setup();
    c.health = 1;
    c.leftUpperArmHealth = 0;
    c.rightLegHealth = 0;
    menu.AddTotalHealth();
    EXPECT_EQ(c.health, 100.0f);
    // The arm was put at 0 above, so 50 is what one press adds.
    menu.AddtoLimbHealth(healing_limb::leftUpperArm);
    EXPECT_EQ(c.leftUpperArmHealth, 50.0f);
    menu.AddtoAllLimbs();
    EXPECT_EQ(c.rightLegHealth, 100.0f);
}
