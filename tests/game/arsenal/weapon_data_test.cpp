/*
 * Exercises the weapon catalogue and the arsenal screen built on it, inside a complete menu world.
 * The catalogue tests drive WeaponData and CatalogueStore against a real file in the test's own
 * directory, then parse that file separately, so memory, disk and stored settings are checked
 * apart. The screen tests press buttons by handler name and look at the gold, the active objects
 * and the saved file. Both groups use the catalogue parsed from the built-in text as their
 * baseline.
 */
#include "game/arsenal/weapon_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "game/app/mission_controller.h"
#include "game/arsenal/battle_weapon.h"
#include "game/arsenal/catalogue_store.h"
#include "game/data/profile_keys.h"
#include "game/data/weapon_text.h"
#include "game/presentation/house_style.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;

namespace fs = std::filesystem;
using menu_test::MenuWorld;

namespace {

// Parsed anew at each call and returned by value, so a test can alter its copy and still compare
// with an untouched baseline.
WeaponAbstract builtIn() {
    return arsenal::readCatalogueXml(builtInWeaponText());
}

// Goes round WeaponData and parses what is on disk, so a match proves that a save reached the file
// and not just memory.
WeaponAbstract fileCatalogue(const MenuWorld& m) {
    return arsenal::readCatalogueXml(engine::readWholeFile(m.catalogueFile()));
}

// The pointer to member picks which bool of the record is counted, so &Weapons::equiped gives the
// number of equipped records in the list.
int count(const std::vector<Weapons>& list, bool Weapons::*flag) {
    int n = 0;
    for (const Weapons& w : list) n += (w.*flag) ? 1 : 0;
    return n;
}

// The menu with the arsenal open from the main menu.
struct Arsenal : MenuWorld {
    // The order matters: the gold is stored before open() so that the menu starts with it, and the
    // arsenal button can be pressed once the menu is open.
    explicit Arsenal(int gold = 0) {
        settings().setInt(keys::gold, gold);
        open();
        click("MainUIController.OnArsenal");
    }
    WeaponData& data() { return get<WeaponData>(); }
};

}  // namespace

// Opening the menu is enough to trigger the first load. Afterwards FirstXML is 1, the directory is
// recorded, and the file and the loaded catalogue both equal the built-in one.
TEST(WeaponDataFile, FirstLoadCreatesTheFileFromTheBuiltInTextAndRecordsWhere) {
    MenuWorld m;
    m.open();
    EXPECT_EQ(m.settings().getInt(keys::FirstXML), 1);
    EXPECT_EQ(m.settings().getString(keys::persistent), m.dir.path().string());
    ASSERT_TRUE(fs::exists(m.catalogueFile()));
    EXPECT_EQ(fileCatalogue(m), builtIn());
    EXPECT_EQ(m.get<WeaponData>().weapons, builtIn());
    const std::string bytes = engine::readWholeFile(m.catalogueFile());
    // rfind with position 0 can match nowhere but at the start, so a result of 0 means that the
    // file begins with this declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n", 0), 0u);
    EXPECT_EQ(arsenal::writeCatalogueXml(fileCatalogue(m)), bytes) << "load and save give the same bytes";
}

TEST(WeaponDataFile, ReadersSeeTheBuiltInCatalogueBeforeTheFirstRunAndTheFileAfterIt) {
    MenuWorld m;
    engine::testing::World& w = m.world;
    // A store is built from a component, so one bare component in a scene will do. The menu stays
    // unopened because opening it would load the catalogue and create the file.
    w.loadScene([](engine::Scene& s) { s.createObject("reader").addComponent<engine::Component>(); });
    const engine::Component& reader = *w.scene().findFirst<engine::Component>(true);
    EXPECT_EQ(arsenal::CatalogueStore(reader).read(), builtIn());
    EXPECT_FALSE(fs::exists(m.catalogueFile())) << "a reader never writes";
    EXPECT_EQ(m.settings().getInt(keys::FirstXML), 0);

    WeaponAbstract changed = builtIn();
    ASSERT_FALSE(changed.weapons.rifleWeapons.empty());
    // The new price tells the two sources apart: a later read that fell back to the built-in text
    // would not equal the changed catalogue.
    changed.weapons.rifleWeapons[0].price = 1234;
    arsenal::CatalogueStore store(reader);
    store.load();  // the first run places the file
    store.save(changed);
    // Reads through a new store, so the change has to come from the file and not from anything
    // that the saving store holds.
    EXPECT_EQ(arsenal::CatalogueStore(reader).read(), changed);
    EXPECT_EQ(fileCatalogue(m), changed);
}

// Recovery takes two loads. The first finds no file, gives the built-in catalogue and sets
// FirstXML to 0 without writing; the second sees that 0 and creates the file as on a first run.
TEST(WeaponDataFile, ADeletedFileGivesTheBuiltInCatalogueAndIsWrittenAgainAtTheNextLoad) {
    MenuWorld m;
    m.open();
    WeaponData& data = m.get<WeaponData>();
    // Marks a purchase in the saved file, so that the catalogue loaded after the deletion can be
    // told from the one saved before it.
    data.weapons.weapons.rifleWeapons[1].buy = true;
    data.SaveFile();
    fs::remove(m.catalogueFile());

    data.LoadFile();
    EXPECT_EQ(data.weapons, builtIn()) << "what was bought before is not in the built-in text";
    EXPECT_EQ(m.settings().getInt(keys::FirstXML), 0);
    EXPECT_FALSE(fs::exists(m.catalogueFile()));

    data.LoadFile();
    EXPECT_EQ(m.settings().getInt(keys::FirstXML), 1);
    EXPECT_EQ(fileCatalogue(m), builtIn());
}

TEST(WeaponDataFile, KeepsUsingTheRecordedDirectoryAndNeverTheRootWhenNoneIsRecorded) {
    MenuWorld m;
    m.open();
    WeaponData& data = m.get<WeaponData>();
    // A file from an older catalogue: an unknown element, and a record without a price.
    std::ofstream(m.catalogueFile()) << "<WeaponStore><Weapons><Rifle><Name>Relic</Name><Bought>true</Bought>"
                                        "<Camo>desert</Camo></Rifle></Weapons></WeaponStore>";
    data.LoadFile();
    // The record survives both oddities: the unknown element is passed over, and the absent price
    // reads as 0.
    ASSERT_EQ(data.weapons.weapons.rifleWeapons.size(), 1u);
    EXPECT_EQ(data.weapons.weapons.rifleWeapons[0].price, 0);
    // This one-record catalogue differs from the built-in one, so a load that wrongly started
    // afresh would show in the comparisons below.
    const WeaponAbstract relic = data.weapons;

    // A profile that lost the directory, holds it as another kind, or names one the game
    // does not keep files in (the root, another program's): the real file is found in the
    // data directory, recorded again, and never replaced by the built-in catalogue.
    const std::string dataDir = m.dir.path().string();
    // The cases run in turn on one world. Each load repairs the directory and FirstXML, which the
    // loop checks, so the next case starts from a sound profile with one new fault.
    const std::function<void()> damage[] = {
        [&] { m.settings().setString(keys::persistent, ""); },
        [&] { m.settings().setInt(keys::persistent, 5); },
        [&] { m.settings().setString(keys::persistent, "/"); },
        [&] { m.settings().setString(keys::persistent, "/etc"); },
        [&] {
            // As text this path begins with the data directory, yet it resolves to a place outside
            // it, so comparing prefixes alone would accept it. FirstXML is cleared too, to show
            // that an existing file wins over creating a new one.
            m.settings().setString(keys::persistent, dataDir + "/../elsewhere");
            m.settings().setInt(keys::FirstXML, 0);
        },
        [&] { m.settings().deleteKey(keys::FirstXML); },
    };
    for (const auto& d : damage) {
        d();
        data.LoadFile();
        EXPECT_EQ(data.weapons, relic);
        EXPECT_EQ(m.settings().getString(keys::persistent), dataDir);
        EXPECT_EQ(m.settings().getInt(keys::FirstXML), 1);
        EXPECT_EQ(fileCatalogue(m), relic) << "the catalogue was replaced";
    }
    // This is where the catalogue would have landed if the stored "/" had been used as it stands.
    EXPECT_FALSE(fs::exists("/Weapons.xml"));

    // Saving with a foreign directory stored writes nowhere but where the game keeps files.
    m.settings().setString(keys::persistent, "/");
    // Unlike LoadFile, which records the right directory again, SaveFile refuses a foreign one
    // with an exception and leaves the caller to handle it.
    EXPECT_THROW(data.SaveFile(), arsenal::CatalogueError);
    EXPECT_FALSE(fs::exists("/Weapons.xml"));
}

TEST(WeaponDataFile, AnUnreadableCatalogueEndsTheSetUpWithALoggedErrorAndKeepsTheScreen) {
    // Three ways to fail: elements left open, text that is no XML, and well-formed XML whose
    // MaxPower is not a number.
    for (const char* content : {"<WeaponStore><Weapons><Rifle>", "garbage",
                                "<WeaponStore><Weapons><Rifle>"
                                "<MaxPower>lots</MaxPower></Rifle>"
                                "</Weapons></WeaponStore>"}) {
        SCOPED_TRACE(content);
        MenuWorld m;
        m.open();
        WeaponData& data = m.get<WeaponData>();
        const WeaponAbstract before = data.weapons;
        std::ofstream(m.catalogueFile()) << content;
        // The log outlives each world of this loop, so errors are measured as a difference from
        // this point and not as a total.
        const int errors = engine::log().errorCount();
        // storeSetup turns the failed load into a false result and one logged error, and the
        // catalogue already in memory stays as it was.
        EXPECT_FALSE(data.storeSetup());
        EXPECT_EQ(engine::log().errorCount(), errors + 1);
        EXPECT_EQ(data.weapons, before);
        // The next menu start says so again, and goes on.
        m.open();
        // One error came from storeSetup above and two more from opening the menu again, which
        // makes three since the count was taken.
        EXPECT_EQ(engine::log().errorCount(), errors + 3) << "menu start and its companion both load";
        EXPECT_EQ(m.settings().getInt(keys::oncer), -1);
        EXPECT_FLOAT_EQ(m.world.engine().clock().timeScale(), 1.0f);
    }
}

TEST(ArsenalScreen, BuyingWithExactlyThePriceSpendsItAllAndOwnsTheWeapon) {
    Arsenal a(400);
    WeaponData& d = a.data();
    // Handler names count from 1 and the lists from 0, so OnRifle2 selects rifleWeapons[1], and
    // its owned and locked marks are also at index 1.
    a.click("WeaponData.OnRifle2");
    EXPECT_EQ(d.gunPrice->text, "400");
    EXPECT_TRUE(MenuWorld::active(d.buy));
    EXPECT_FALSE(MenuWorld::active(d.equip));
    a.click("WeaponData.OnBuyWeapon");
    // Stops the test here if the question did not open, since the yes button pressed next belongs
    // to that panel.
    ASSERT_TRUE(MenuWorld::active(d.permissionPanel));
    EXPECT_EQ(d.permissionText->text, "Want to unlock weapon by 400 Gold");
    const int clicks = a.clicks();
    a.click("WeaponData.OnYesPermission");
    EXPECT_EQ(a.clicks(), clicks + 1);

    EXPECT_EQ(a.settings().getInt(keys::gold), 0);
    EXPECT_EQ(d.goldCount->text, "0");
    EXPECT_FALSE(MenuWorld::active(d.permissionPanel));
    EXPECT_TRUE(MenuWorld::active(d.equip));
    EXPECT_FALSE(MenuWorld::active(d.buy));
    EXPECT_FALSE(MenuWorld::active(d.equiped));
    EXPECT_TRUE(MenuWorld::active(d.rifleOwned[1]));
    EXPECT_FALSE(MenuWorld::active(d.rifleLocked[1]));
    const WeaponAbstract file = fileCatalogue(a);
    const Weapons& bought = file.weapons.rifleWeapons[1];
    EXPECT_TRUE(bought.buy);
    // A purchase also sets the stored price to 0, so the record no longer holds the 400 that was
    // paid.
    EXPECT_EQ(bought.price, 0);
    // Buying and equipping are separate steps: the equip button is offered, but the record is not
    // yet equipped.
    EXPECT_FALSE(bought.equiped);
}

// The price is 400, so 399 is the nearest balance that must fail. The question does not open, its
// yes button cannot be pressed, and the file still equals the built-in catalogue.
TEST(ArsenalScreen, OneGoldShortOfThePriceShowsNothingAndChangesNothing) {
    Arsenal a(399);
    WeaponData& d = a.data();
    a.click("WeaponData.OnRifle2");
    a.click("WeaponData.OnBuyWeapon");
    EXPECT_FALSE(MenuWorld::active(d.permissionPanel));
    EXPECT_FALSE(a.canClick("WeaponData.OnYesPermission"));
    EXPECT_EQ(a.settings().getInt(keys::gold), 399);
    EXPECT_EQ(fileCatalogue(a), builtIn());
}

// The balance has to be checked twice, when the question opens and again on yes. Here 400 passes
// the first check, and the 100 left by the second is too little, so neither gold nor ownership
// changes.
TEST(ArsenalScreen, TheConfirmationTakesNoGoldTheBalanceNoLongerHas) {
    Arsenal a(400);
    a.click("WeaponData.OnRifle2");
    a.click("WeaponData.OnBuyWeapon");
    a.settings().setInt(keys::gold, 100);  // spent elsewhere while the question was open
    a.click("WeaponData.OnYesPermission");
    EXPECT_EQ(a.settings().getInt(keys::gold), 100);
    EXPECT_FALSE(fileCatalogue(a).weapons.rifleWeapons[1].buy);
}

TEST(ArsenalScreen, EquippingLeavesExactlyOneEquippedRecordInTheTabAndTheOtherTabAlone) {
    Arsenal a(5000);
    WeaponData& d = a.data();
    a.click("WeaponData.OnRifle3");
    a.click("WeaponData.OnBuyWeapon");
    a.click("WeaponData.OnYesPermission");
    a.click("WeaponData.OnEquip");

    const WeaponAbstract file = fileCatalogue(a);
    // A total of one means that equipping clears the flag on any other record of the list as well
    // as setting its own.
    EXPECT_EQ(count(file.weapons.rifleWeapons, &Weapons::equiped), 1);
    EXPECT_TRUE(file.weapons.rifleWeapons[2].equiped);
    // The whole shotgun list is compared, so a flag cleared in the wrong tab would show up here.
    EXPECT_EQ(file.weapons.shotWeapons, builtIn().weapons.shotWeapons);
    EXPECT_TRUE(MenuWorld::active(d.equiped));
    EXPECT_FALSE(MenuWorld::active(d.equip));
    EXPECT_TRUE(MenuWorld::active(d.rifleEquiped[2]));
    EXPECT_FALSE(MenuWorld::active(d.rifleEquiped[0]));
    EXPECT_EQ(a.settings().getInt(keys::gold), 5000 - 1200);

    // Going back to a weapon not owned never leaves the equip button up.
    a.click("WeaponData.OnSecondaryWeapons");
    a.click("WeaponData.OnShotGun3");
    EXPECT_TRUE(MenuWorld::active(d.buy));
    EXPECT_FALSE(MenuWorld::active(d.equip));
    EXPECT_FALSE(MenuWorld::active(d.equiped));
}

TEST(ArsenalScreen, ACatalogueThatCannotBeSavedCostsNoGoldAndChangesNothing) {
    Arsenal a(400);
    WeaponData& d = a.data();
    // The directory is changed after the arsenal has opened, so loading has already worked and it
    // is the save that fails, because "gone" was never created.
    a.settings().setString(keys::persistent, (a.dir.path() / "gone").string());
    a.click("WeaponData.OnRifle2");
    a.click("WeaponData.OnBuyWeapon");
    const int errors = engine::log().errorCount();
    // The save fails in the middle of the purchase, which must then have no effect: the gold stays
    // at 400, the record stays unowned, BUY remains, and the question closes with one logged
    // error.
    a.click("WeaponData.OnYesPermission");
    EXPECT_EQ(engine::log().errorCount(), errors + 1);
    EXPECT_EQ(a.settings().getInt(keys::gold), 400);
    EXPECT_FALSE(d.weapons.weapons.rifleWeapons[1].buy);
    EXPECT_TRUE(MenuWorld::active(d.buy));
    EXPECT_FALSE(MenuWorld::active(d.permissionPanel));

    a.click("WeaponData.OnRifle1");
    d.OnEquip();  // the screen offers no equip here; the save would fail the same way
    EXPECT_EQ(engine::log().errorCount(), errors + 2);
    // Compares the catalogue in memory, so a flag set before the failed save must have been put
    // back.
    EXPECT_EQ(d.weapons, builtIn());
}

TEST(ArsenalScreen, TabsSwitchLooksModelsAndStripsWithOneClickPerPress) {
    Arsenal a;
    WeaponData& d = a.data();
    int clicks = a.clicks();
    a.click("WeaponData.OnSecondaryWeapons");
    EXPECT_EQ(a.clicks(), clicks + 1);
    EXPECT_TRUE(MenuWorld::active(d.secondaryButtonP));
    EXPECT_TRUE(MenuWorld::active(d.primaryButton));
    EXPECT_FALSE(MenuWorld::active(d.secondaryButton));
    EXPECT_TRUE(MenuWorld::active(d.weaponModelsSe));
    EXPECT_FALSE(MenuWorld::active(d.weaponModelsP));
    EXPECT_TRUE(MenuWorld::active(d.secondaryBottom));
    // Switching tabs also selects a weapon, here the first shotgun, without a press on the strip.
    EXPECT_EQ(d.gunName->text, "Breacher 12");
    a.click("WeaponData.OnShotGun2");
    EXPECT_EQ(d.ActiveWeaponType(), 2);
    // The active number counts from 1 like the handlers, so number 2 goes with index 1 in the
    // models, highlights and power labels.
    EXPECT_EQ(d.ActiveWeaponNumber(), 2);
    EXPECT_TRUE(MenuWorld::active(d.ShotGunModels[1]));
    EXPECT_FALSE(MenuWorld::active(d.ShotGunModels[0]));
    EXPECT_TRUE(MenuWorld::active(d.shotGunHighLight[1]));
    EXPECT_EQ(d.shotGunPower[1]->text, "60");

    // Type 3 is neither tab, so both tab buttons show their unpressed look and both groups of
    // models are hidden. Type 7 must not light the primary tab either.
    d.TurnWeaponType(3);
    EXPECT_TRUE(MenuWorld::active(d.primaryButton) && MenuWorld::active(d.secondaryButton));
    EXPECT_FALSE(MenuWorld::active(d.weaponModelsP) || MenuWorld::active(d.weaponModelsSe));
    d.TurnWeaponType(7);
    EXPECT_FALSE(MenuWorld::active(d.primaryButtonP));
}

TEST(ArsenalScreen, BackReturnsToWhoeverOpenedIt) {
    Arsenal a;
    a.click("WeaponData.OnBack");
    EXPECT_TRUE(MenuWorld::active(a.get<WeaponData>().backMain));
    EXPECT_TRUE(MenuWorld::active(a.get<WeaponData>().frontMain));
    EXPECT_FALSE(MenuWorld::active(a.get<WeaponData>().weaponBuy));

    a.settings().setInt(keys::LevelCount, 3);
    a.world.frame();
    a.click("MainUIController.OnMission");
    a.click("MissionController.OnWeaponSelectionS");
    // WeaponStore is 1 while the arsenal is open from the mission panel and 0 again after Back,
    // which this time returns to that panel and leaves backMain hidden.
    EXPECT_EQ(a.settings().getInt(keys::WeaponStore), 1);
    EXPECT_TRUE(MenuWorld::active(a.get<WeaponData>().secondaryButtonP)) << "opened on the secondary tab";
    EXPECT_EQ(a.get<WeaponData>().ActiveWeaponType(), 2);
    a.click("WeaponData.OnBack");
    EXPECT_EQ(a.settings().getInt(keys::WeaponStore), 0);
    EXPECT_TRUE(MenuWorld::active(a.get<MissionController>().missionPanel));
    EXPECT_FALSE(MenuWorld::active(a.get<WeaponData>().weaponBuy));
    EXPECT_FALSE(MenuWorld::active(a.get<WeaponData>().backMain));
}

// BUY does nothing without the whole price, so it looks unavailable until the balance holds
// it; the look follows the gold and the chosen weapon frame by frame.
TEST(ArsenalScreen, BuyLooksUnavailableWithoutTheWholePrice) {
    Arsenal a(0);
    WeaponData& d = a.data();
    auto looksAvailable = [&] {
        const auto* b = d.buy->getComponent<engine::ui::Button>();
        // Judged by colour alone, because the button stays pressable while the balance is too
        // small.
        return b->colors.normal != engine::ui::style::theme(a.world.scene()).disabled;
    };
    // The steps share one screen, so the look must change in both directions. Rifle 2 costs 400
    // and rifle 3 costs 1200: a balance of 400 suits the first and not the second, and dropping to
    // 0 turns the look off again.
    const struct {
        const char* weapon;
        int gold;
        bool available;
    } steps[] = {{"WeaponData.OnRifle2", 399, false}, {"WeaponData.OnRifle2", 400, true},
                 {"WeaponData.OnRifle3", 400, false}, {"WeaponData.OnRifle3", 1200, true},
                 {"WeaponData.OnRifle2", 1200, true}, {"WeaponData.OnRifle2", 0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.weapon) + " with " + std::to_string(step.gold) + " gold");
        a.settings().setInt(keys::gold, step.gold);  // earned or spent elsewhere, as on the wheel
        a.click(step.weapon);
        ASSERT_TRUE(MenuWorld::active(d.buy));
        EXPECT_EQ(looksAvailable(), step.available);
        const auto* label = d.buy->findChild("Label")->getComponent<engine::ui::Text>();
        // The label must agree with the button, so its muted colour is expected exactly when the
        // weapon cannot be afforded.
        EXPECT_EQ(label->color == style::palette::textMuted, !step.available);
    }
    // Unavailable is a look only: the press still clicks, and still opens nothing.
    const int clicks = a.clicks();
    // The last step left rifle 2 chosen with 0 gold, so this press falls short of the price.
    a.click("WeaponData.OnBuyWeapon");
    EXPECT_EQ(a.clicks(), clicks + 1);
    EXPECT_FALSE(MenuWorld::active(d.permissionPanel));
}

// The figures under the picture are the battle's own for that record, on either tab.
TEST(ArsenalScreen, TheChosenWeaponReadsOutWhatItDoesInBattle) {
    Arsenal a;
    WeaponData& d = a.data();
    const WeaponAbstract built = builtIn();
    struct Case {
        const char* tab;
        const char* handler;
        arsenal::CatalogueList list;
        // Counts from 0 while the handler counts from 1, so OnRifle3 goes with index 2.
        int index;
    };
    const Case cases[] = {
        {nullptr, "WeaponData.OnRifle3", arsenal::CatalogueList::Primary, 2},  // the tab it opens on
        {"WeaponData.OnSecondaryWeapons", "WeaponData.OnShotGun2", arsenal::CatalogueList::Secondary, 1},
    };
    for (const Case& c : cases) {
        if (c.tab) a.click(c.tab);
        a.click(c.handler);
        const auto& list = c.list == arsenal::CatalogueList::Primary ? built.weapons.rifleWeapons
                                                                     : built.weapons.shotWeapons;
        ASSERT_NE(d.gunStats.get(), nullptr);
        // The expected text comes from the battle code applied to the built-in record, so the
        // screen cannot drift to figures of its own. This holds because nothing is bought or
        // equipped here.
        EXPECT_EQ(d.gunStats->text,
                  arsenal::battleStatsText(c.list, c.index, list[static_cast<size_t>(c.index)]))
            << c.handler;
        // Two empty texts would also be equal, so this makes sure that there are real figures to
        // compare.
        EXPECT_NE(d.gunStats->text.find("Magazine"), std::string::npos);
    }
}
