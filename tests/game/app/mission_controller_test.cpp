/*
 * Checks the mission briefing inside the real menu scene, from the stored profile to the texts and
 * pictures a player sees. A helper world writes level and gold into the settings, starts the menu
 * and clicks through to the briefing, so a test begins with the panel set up. From there the tests
 * press handlers or rewrite the settings and the catalogue file, then read the controller's fields
 * back.
 */
#include "game/app/mission_controller.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "game/app/loading_controller.h"
#include "game/arsenal/weapon_data.h"
#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

using menu_test::MenuWorld;

namespace {

// The base constructor has already built the world and its services, so the body can write the
// profile first and open the menu afterwards; the first frame then sees the wanted level and gold.
struct Briefing : MenuWorld {
    explicit Briefing(int level, int gold = 0) {
        settings().setInt(keys::LevelCount, level);
        settings().setInt(keys::gold, gold);
        open();
        click("MainUIController.OnMission");
    }
    MissionController& mission() { return get<MissionController>(); }
    // Gives one flag per picture in list order; a null reference counts as not shown, because
    // active() tests it first.
    std::vector<bool> shown(const std::vector<engine::ObjectRef>& pictures) {
        std::vector<bool> out;
        for (auto& p : pictures) out.push_back(MenuWorld::active(p));
        return out;
    }
};

}  // namespace

TEST(MissionController, TextsFollowTheLevel) {
    const struct {
        int level;
        const char *title, *objective, *reward;
    } cases[] = {
        // Every level its own title, objective with its enemy count, and real reward; one
        // past the last (after its next button) is briefed as the last, which is replayed.
        {1, "Mission 1", "Kill 1 Deer", "200"},
        {2, "Mission 2", "Eliminate 3 enemy soldiers", "200"},
        {30, "Mission 30", "Eliminate 8 enemy soldiers", "400"},
        {31, "Mission 31", "Eliminate 8 enemy soldiers", "500"},
        {60, "Mission 60", "Eliminate 14 enemy soldiers", "700"},
        {61, "Mission 60", "Eliminate 14 enemy soldiers", "700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Briefing b(c.level);
        MissionController& m = b.mission();
        // The field keeps the stored number: for 61 it stays 61 while the title reads Mission 60,
        // so the limit shows in the texts and not here.
        EXPECT_EQ(m.levelNumber, c.level);
        EXPECT_EQ(m.missionNumber->text, c.title);
        EXPECT_EQ(m.objective->text, c.objective);
        EXPECT_EQ(m.goldReward->text, c.reward);
    }
}

TEST(MissionController, ShowsTheEquippedPairAndTheGoldWithinAFrame) {
    Briefing b(4, 250);
    MissionController& m = b.mission();
    EXPECT_EQ(b.shown(m.primaryWeapon), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(b.shown(m.secondaryWeapon), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m.primaryName->text, "Scout Carbine");
    EXPECT_EQ(m.gold->text, "250");
    // Written straight to the settings with no handler called, so the new text after one frame
    // shows that the panel picks gold up by itself.
    b.settings().setInt(keys::gold, 650);
    b.world.frame();
    EXPECT_EQ(m.gold->text, "650");
    EXPECT_EQ(m.cam->tag(), "MainCamera");
}

TEST(MissionController, ChangingThePrimaryInTheArsenalShowsOnlyTheNewPicture) {
    // 400 is exactly the price of the second rifle: the purchase below leaves 0.
    Briefing b(4, 400);
    MissionController& m = b.mission();
    const int clicks = b.clicks();
    b.click("MissionController.OnWeaponSelectionP");
    EXPECT_EQ(b.clicks(), clicks + 1) << "the arsenal's tab switch clicks, the briefing does not";
    EXPECT_EQ(b.settings().getInt(keys::WeaponStore), 1);
    EXPECT_FALSE(MenuWorld::active(m.missionPanel));
    // Buying and equipping are separate steps: select, ask to buy, confirm, equip, then go back to
    // the briefing.
    b.click("WeaponData.OnRifle2");
    b.click("WeaponData.OnBuyWeapon");
    b.click("WeaponData.OnYesPermission");
    b.click("WeaponData.OnEquip");
    b.click("WeaponData.OnBack");

    EXPECT_TRUE(MenuWorld::active(m.missionPanel));
    EXPECT_EQ(m.primaryNumber, 1);
    EXPECT_EQ(b.shown(m.primaryWeapon), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m.primaryName->text, "Ranger AR");
    EXPECT_EQ(m.gold->text, "0");
}

TEST(MissionController, TheBriefingCanOpenTheArsenalOnTheSecondaryTabBeforeItWasEverShown) {
    Briefing b(4);
    b.click("MissionController.OnWeaponSelectionS");
    b.world.frame();  // the arsenal's own start runs now
    WeaponData& d = b.get<WeaponData>();
    EXPECT_EQ(d.ActiveWeaponType(), 2);
    EXPECT_TRUE(MenuWorld::active(d.weaponModelsSe));
    EXPECT_EQ(d.gunName->text, "Breacher 12");
}

TEST(MissionController, StartGoesThroughTheLoadingScreenAndBackReturnsToTheMap) {
    {
        Briefing b(7);
        b.click("MissionController.OnStart");
        // The panels are read while the menu scene is still loaded; the advance further down
        // replaces it.
        EXPECT_FALSE(MenuWorld::active(b.mission().missionPanel));
        EXPECT_TRUE(MenuWorld::active(b.mission().loadingPanel));
        EXPECT_EQ(b.get<LoadingController>().levelNumber, 7);
        EXPECT_EQ(b.settings().getInt(keys::LevelCount), 7);
        b.world.advance(3.1);
        // Index 2 is Battle in the build list of MenuWorld, after Splash 0 and Menu 1.
        EXPECT_EQ(b.world.sceneIndex(), 2);
    }
    Briefing b(7);
    b.click("MissionController.OnBack");
    EXPECT_FALSE(MenuWorld::active(b.mission().missionPanel));
    EXPECT_TRUE(MenuWorld::active(b.mission().levelPanel));
}

TEST(MissionController, PictureIndexesAreCheckedAndAnUnreadableFileLeavesThePanelAsItWas) {
    Briefing b(5);
    MissionController& m = b.mission();
    // A catalogue with more rifles than the briefing has pictures, the last one equipped.
    std::ofstream(b.catalogueFile())
        << "<WeaponStore><Weapons>"
           "<Rifle><Name>A</Name></Rifle><Rifle><Name>B</Name></Rifle>"
           "<Rifle><Name>C</Name></Rifle><Rifle><Name>D</Name><Equiped>true</Equiped></Rifle>"
           "</Weapons></WeaponStore>";
    // The stream above was a temporary, so the file is closed before this reads it. D has index 3
    // while the pictures end at 2: number and name follow the file and no picture is lit.
    EXPECT_TRUE(m.missionSetup());
    EXPECT_EQ(m.primaryNumber, 3);
    EXPECT_EQ(b.shown(m.primaryWeapon), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(m.primaryName->text, "D");
    EXPECT_EQ(m.secondaryNumber, 0) << "no secondary equipped: the number stays";

    std::ofstream(b.catalogueFile()) << "<WeaponStore><Weap";
    // A changed level makes a half-done update visible: had the title been written before the read
    // failed, it would say Mission 1.
    b.settings().setInt(keys::LevelCount, 1);
    const int errors = engine::log().errorCount();
    EXPECT_FALSE(m.missionSetup());
    EXPECT_EQ(engine::log().errorCount(), errors + 1);
    EXPECT_EQ(m.missionNumber->text, "Mission 5") << "not updated by the failed run";
    EXPECT_EQ(m.primaryName->text, "D");
}
