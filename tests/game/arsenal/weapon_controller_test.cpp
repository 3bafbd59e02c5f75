/*
 * These tests call the shop's handlers on a WeaponController wired by hand to plain objects, then
 * check markers, saved integers and sound counts. The settings hold the lasting state: ownership,
 * slots, balances and upgrade levels. A handler writes there and may change markers at once, while
 * the controller's per-frame refresh redraws the markers from the settings. Weapons are numbered
 * through both lists, rifle k as k and sniper k as k + 5, and 0 is an empty slot. The last test
 * runs the whole menu, because it needs the shop's counters and the wheel together.
 */
#include "game/arsenal/weapon_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/settings/settings.h"
#include "engine/testing/world.h"
#include "game/data/profile_keys.h"
#include "game/rewards/spin_wheel.h"
#include "tests/game/app/menu_world.h"

using ridgeline::WeaponController;

namespace {

using engine::ObjectRef;

// Reads the object's own flag and ignores its parents, so a marker's state can be checked whether
// or not the panel around it is open. A null reference counts as hidden.
bool shown(const ObjectRef& o) {
    return o && o->activeSelf();
}

// The shop alone: its markers as plain objects in the state a fresh scene gives them (buy
// buttons up, upgrade buttons and equip markers of weapons not owned down), a camera
// whose clicks and bonus sounds are counted, and one frame run.
struct Shop {
    engine::testing::World world;
    WeaponController* shop = nullptr;

    // The profile function fills the settings before the scene is loaded, so the controller meets
    // them from its start. Without one the settings stay as on a fresh install.
    explicit Shop(const std::function<void(engine::Settings&)>& profile = {}) {
        engine::log().setEcho(false);
        // Silent samples are enough, since the tests look only at how often each clip was played.
        world.engine().audio().registerClip(engine::Clip{"click", std::vector<float>(64, 0.0f), 44100});
        world.engine().audio().registerClip(engine::Clip{"bonus", std::vector<float>(64, 0.0f), 44100});
        if (profile) profile(settings());
        world.loadScene([this](engine::Scene& s) {
            engine::Object& cam = s.createObject("Camera");
            cam.setTag("MainCamera");
            cam.addComponent<engine::AudioSource>();
            shop = &s.createObject("WeaponBuyPanel").addComponent<WeaponController>();
            auto make = [&](const std::string& name, bool active) {
                engine::Object& o = s.createObject(name);
                o.setActive(active);
                return ObjectRef(&o);
            };
            // The equip lists cover weapons 1 to 5, so weapon k sits at index k - 1. Only weapon 1
            // starts with its equip marker up.
            for (int k = 1; k <= 5; ++k) {
                shop->rifleEquip.push_back(make("rifleEquip", k == 1));
                shop->rifleEquiped.push_back(make("rifleEquiped", false));
                shop->sniperEquip.push_back(make("sniperEquip", k == 1));
                shop->sniperEquiped.push_back(make("sniperEquiped", false));
            }
            // Weapon 1 has no buy or upgrade button, so these lists start at weapon 2 and weapon k
            // sits at index k - 2. Mixing the two offsets would pair a button with the wrong
            // weapon.
            for (int k = 2; k <= 5; ++k) {
                shop->rifleBuy.push_back(make("rifleBuy", true));
                shop->rifleUpgrade.push_back(make("rifleUpgrade", false));
                shop->sniperBuy.push_back(make("sniperBuy", true));
                shop->sniperUpgrade.push_back(make("sniperUpgrade", false));
            }
            for (ObjectRef* o : {&shop->rifles, &shop->rifles2}) *o = make("rifleTab", true);
            for (ObjectRef* o : {&shop->snipers, &shop->sniper2, &shop->packages, &shop->packages2})
                *o = make("tab", false);
            for (ObjectRef* o :
                 {&shop->cashPanel, &shop->goldPanel, &shop->energyPanel, &shop->rewardedPanel,
                  &shop->fresher, &shop->elite, &shop->particles, &shop->RupgradePanel, &shop->weaponUpgrade,
                  &shop->main1, &shop->main2, &shop->mainS, &shop->missionSelection})
                *o = make("panel", false);
            // The panel is the controller's own object, so closing the shop hides the object the
            // controller sits on.
            shop->weaponBuyPanel = &shop->object();
        });
        // One frame lets the refresh run, so a test starts from markers that already match the
        // profile.
        world.frame();
    }
    engine::Settings& settings() { return world.engine().settings(); }
    // A key that was never written reads as 0, so this cannot tell an absent value from a stored
    // zero.
    int get(const char* key) { return settings().getInt(key); }
    int clicks() { return world.engine().audio().playCount("click"); }
    int bonuses() { return world.engine().audio().playCount("bonus"); }
};

void ownRifle(engine::Settings& s, int k) {
    s.setInt("rifle" + std::to_string(k), 1);
}

}  // namespace

TEST(WeaponController, FreshInstallShowsNothingEquippedAndLeavesUnownedButtonsAlone) {
    Shop s;
    EXPECT_TRUE(shown(s.shop->rifleEquip[0]));
    EXPECT_FALSE(shown(s.shop->rifleEquiped[0]));
    EXPECT_TRUE(shown(s.shop->sniperEquip[0]));
    EXPECT_FALSE(shown(s.shop->sniperEquiped[0]));
    // Index i stands for weapon i + 2 in the buy and upgrade lists, which is index i + 1 in the
    // equip list.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(shown(s.shop->rifleBuy[i]));
        EXPECT_FALSE(shown(s.shop->rifleUpgrade[i]));
        EXPECT_FALSE(shown(s.shop->rifleEquip[i + 1]));
    }
}

TEST(WeaponController, EquipSlotRule) {
    // A rifle goes to the primary slot unless it holds a sniper rifle; a sniper rifle goes to
    // the secondary slot only when that already holds a sniper rifle.
    const struct {
        int primary, secondary;
        void (WeaponController::*equip)();
        int wantPrimary, wantSecondary;
    } cases[] = {
        {0, 0, &WeaponController::OnEquipSniper1, 6, 0},  // fresh install: the sniper lands in primary
        {6, 0, &WeaponController::OnEquipRifle2, 6, 2},   // ... and a rifle then goes to secondary
        {0, 0, &WeaponController::OnEquipRifle1, 1, 0},
        {2, 7, &WeaponController::OnEquipRifle4, 4, 7},
        {2, 7, &WeaponController::OnEquipSniper3, 2, 8},
        {6, 0, &WeaponController::OnEquipSniper2, 7, 0},  // secondary holds no sniper: primary replaced
        {6, 9, &WeaponController::OnEquipRifle5, 6, 5},
    };
    // Traced from slots 2 and 7: rifle 4 finds a rifle in primary and gives 4,7, while sniper 3,
    // number 8, finds a sniper in secondary and gives 2,8. From 6 and 0, sniper 2 finds no sniper
    // in secondary and replaces primary, giving 7,0.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.primary << "," << c.secondary << " -> " << c.wantPrimary << "," << c.wantSecondary);
        Shop s([&](engine::Settings& p) {
            p.setInt("PrimaryWeapon", c.primary);
            p.setInt("SecondaryWeapon", c.secondary);
            for (int k = 2; k <= 5; ++k) ownRifle(p, k);
        });
        (s.shop->*c.equip)();
        EXPECT_EQ(s.get("PrimaryWeapon"), c.wantPrimary);
        EXPECT_EQ(s.get("SecondaryWeapon"), c.wantSecondary);
    }
}

TEST(WeaponController, EquippingMovesTheMarkerAndTheRefreshFollowsTheSlots) {
    Shop s([](engine::Settings& p) {
        ownRifle(p, 3);
        p.setInt("PrimaryWeapon", 1);
    });
    EXPECT_TRUE(shown(s.shop->rifleEquiped[0]));
    const int clicks = s.clicks();
    // Secondary is empty and primary holds rifle 1, so rifle 3 takes the primary slot. The markers
    // are checked before another frame runs, so the handler itself must have moved them.
    s.shop->OnEquipRifle3();
    EXPECT_EQ(s.clicks(), clicks + 1);
    EXPECT_TRUE(shown(s.shop->rifleEquiped[2]));
    EXPECT_FALSE(shown(s.shop->rifleEquip[2]));
    EXPECT_TRUE(shown(s.shop->rifleEquip[0]));
    EXPECT_FALSE(shown(s.shop->rifleEquiped[0]));
    // A change made elsewhere shows within one frame.
    s.settings().setInt("SecondaryWeapon", 1);
    s.world.frame();
    EXPECT_TRUE(shown(s.shop->rifleEquiped[0]));
    EXPECT_TRUE(shown(s.shop->rifleEquiped[2]));
}

TEST(WeaponController, BuyingNeedsTheWholePriceInItsCurrency) {
    // The balances sit on the edge of the price: 1500 buys a weapon at 1500 and 1499 does not. The
    // last two columns give a fourth upgrade key and its starting value, which is 0 in the rifle
    // rows and 1 in the sniper rows.
    const struct {
        void (WeaponController::*buy)();
        const char* currency;
        int balance, price;
        bool bought;
        const char* owned;
        const char* burstKey;
        int burstStart;
    } cases[] = {
        {&WeaponController::Rifle2Buy, "cash", 1500, 1500, true, "rifle2", "R2B", 0},
        {&WeaponController::Rifle2Buy, "cash", 1499, 1500, false, "rifle2", "R2B", 0},
        {&WeaponController::Rifle3Buy, "gold", 120, 120, true, "rifle3", "R3B", 0},
        {&WeaponController::Rifle3Buy, "gold", 119, 120, false, "rifle3", "R3B", 0},
        {&WeaponController::Rifle5Buy, "gold", 180, 180, true, "rifle5", "R5B", 0},
        {&WeaponController::Sniper4Buy, "cash", 3999, 4000, false, "sniper4", "S4B", 1},
        {&WeaponController::Sniper5Buy, "gold", 400, 220, true, "sniper5", "S5B", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " with " << c.balance << " " << c.currency);
        // The other currency is plentiful: only the weapon's own counts.
        const char* other = std::string(c.currency) == "cash" ? "gold" : "cash";
        Shop s([&](engine::Settings& p) {
            p.setInt(c.currency, c.balance);
            p.setInt(other, 100000);
        });
        // The list and the number are taken from the ownership key: "sniper5" starts with s and
        // ends in 5, which leads to buy index 3 and equip index 4.
        const bool sniper = c.owned[0] == 's';
        const int k = c.owned[std::string(c.owned).size() - 1] - '0';
        (s.shop->*c.buy)();
        // A failed purchase opens the panel of the currency that was short, and a successful one
        // must leave it closed.
        const ObjectRef& panel = std::string(c.currency) == "cash" ? s.shop->cashPanel : s.shop->goldPanel;
        EXPECT_EQ(shown(panel), !c.bought);
        EXPECT_EQ(s.get(other), 100000);
        EXPECT_EQ(s.get(c.owned), c.bought ? 1 : 0);
        EXPECT_EQ(s.bonuses(), c.bought ? 1 : 0);
        const auto& buy = sniper ? s.shop->sniperBuy : s.shop->rifleBuy;
        const auto& upgrade = sniper ? s.shop->sniperUpgrade : s.shop->rifleUpgrade;
        const auto& equip = sniper ? s.shop->sniperEquip : s.shop->rifleEquip;
        EXPECT_EQ(shown(buy[k - 2]), !c.bought);
        EXPECT_EQ(shown(upgrade[k - 2]), c.bought);
        EXPECT_EQ(shown(equip[k - 1]), c.bought);
        if (c.bought) {
            const std::string letter = sniper ? "S" : "R";
            const std::string n = std::to_string(k);
            EXPECT_EQ(s.get(c.currency), c.balance - c.price);
            // The key is the letter, the number and a suffix, for example S5D, S5Bu and S5R. These
            // three start at level 1 for rifles and snipers alike.
            EXPECT_EQ(s.get((letter + n + "D").c_str()), 1);
            EXPECT_EQ(s.get((letter + n + "Bu").c_str()), 1);
            EXPECT_EQ(s.get((letter + n + "R").c_str()), 1);
            EXPECT_EQ(s.get(c.burstKey), c.burstStart);
        } else {
            EXPECT_EQ(s.get(c.currency), c.balance);
            // The key must be absent after a refusal. Reading it would not show that, because a
            // rifle's starting value is 0 as well.
            EXPECT_EQ(s.settings().hasKey(c.burstKey), false);
        }
        // The refresh keeps what the purchase showed.
        s.world.frame();
        EXPECT_EQ(shown(upgrade[k - 2]), c.bought);
    }
}

TEST(WeaponController, APackageChargesAndGrantsButNeverTakesBackUpgrades) {
    // The gold covers both packages exactly: 120 for the first leaves 300, and 300 for the second
    // leaves nothing.
    Shop s([](engine::Settings& p) {
        p.setInt("gold", 420);
        p.setInt("gernade", 2);
        ownRifle(p, 2);
        // The levels differ from the starting values of 1, 0, 1 and 1, so a package that reset an
        // owned rifle would be noticed.
        p.setInt("R2D", 4);
        p.setInt("R2B", 1);
        p.setInt("R2Bu", 5);
        p.setInt("R2R", 3);
    });
    const int clicks = s.clicks();
    s.shop->FresherPackage();
    EXPECT_EQ(s.clicks(), clicks + 1);
    EXPECT_EQ(s.bonuses(), 0) << "no bonus sound when bought";
    EXPECT_EQ(s.get("gold"), 300);
    EXPECT_EQ(s.get("gernade"), 12);
    EXPECT_EQ(s.get("health"), 10);
    EXPECT_EQ((std::vector<int>{s.get("R2D"), s.get("R2B"), s.get("R2Bu"), s.get("R2R")}),
              (std::vector<int>{4, 1, 5, 3}));
    // The sniper was not owned before, so it arrives with its starting levels, unlike the rifle
    // above.
    EXPECT_EQ(s.get("sniper2"), 1);
    EXPECT_EQ((std::vector<int>{s.get("S2D"), s.get("S2B"), s.get("S2Bu"), s.get("S2R")}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(shown(s.shop->rewardedPanel));
    EXPECT_TRUE(shown(s.shop->fresher));
    EXPECT_FALSE(shown(s.shop->elite));
    EXPECT_TRUE(shown(s.shop->sniperBuy[0])) << "packages change no buttons themselves";
    s.world.frame();
    EXPECT_FALSE(shown(s.shop->sniperBuy[0]));
    EXPECT_TRUE(shown(s.shop->sniperUpgrade[0]));

    s.shop->LuxuryPackage();
    EXPECT_EQ(s.get("gold"), 0);
    EXPECT_EQ(s.get("gernade"), 42);
    EXPECT_EQ(s.get("health"), 40);
    EXPECT_EQ(s.get("rifle5"), 1);
    EXPECT_EQ(s.get("R5B"), 0);
    EXPECT_EQ(s.get("sniper5"), 1);
    // The reward panel shows the contents of one package at a time, so the first set has to give
    // way to the second.
    EXPECT_TRUE(shown(s.shop->elite));
    EXPECT_FALSE(shown(s.shop->fresher));

    // Short of gold: the gold panel, and nothing else changes.
    s.shop->rewardedPanel->setActive(false);
    s.shop->FresherPackage();
    EXPECT_TRUE(shown(s.shop->goldPanel));
    EXPECT_FALSE(shown(s.shop->rewardedPanel));
    EXPECT_EQ(s.get("gernade"), 42);
}

// Grenades and health kits a package adds stop at the top of the range.
TEST(WeaponController, APackageSaturatesItsConsumables) {
    // Adding 10 to 2147483640 would pass the largest 32-bit integer, so the result stops at
    // 2147483647. A count already at the top stays there, and the package is still charged.
    const std::pair<int, int> cases[] = {{0, 10}, {2147483640, 2147483647}, {2147483647, 2147483647}};
    for (const auto& [before, after] : cases) {
        // The init capture makes a copy under the same name, because not every compiler accepts a
        // structured binding captured directly.
        Shop s([before = before](engine::Settings& p) {
            p.setInt("gold", 420);
            p.setInt("gernade", before);
            p.setInt("health", before);
        });
        s.shop->FresherPackage();
        EXPECT_EQ(s.get("gernade"), after) << before;
        EXPECT_EQ(s.get("health"), after) << before;
        EXPECT_EQ(s.get("gold"), 300);
    }
}

TEST(WeaponController, CollectingCelebratesForOneSecondOfGameTime) {
    Shop s([](engine::Settings& p) { p.setInt("gold", 120); });
    // Buying a package puts up the reward panel, which the collection below then has to close.
    s.shop->FresherPackage();
    const int clicks = s.clicks();
    s.shop->BigCollection();
    EXPECT_EQ(s.clicks(), clicks) << "the collect button plays the bonus sound instead";
    EXPECT_EQ(s.bonuses(), 1);
    EXPECT_TRUE(shown(s.shop->particles));
    s.world.advance(0.5);
    // With the time scale at zero, the next two seconds add nothing to the wait. Game time goes
    // 0.5, still 0.5, then 0.95 with the panel up, and at last 1.05 with it gone.
    s.world.engine().clock().setTimeScale(0.0f);
    s.world.advance(2.0);
    EXPECT_TRUE(shown(s.shop->rewardedPanel)) << "a game-time wait";
    s.world.engine().clock().setTimeScale(1.0f);
    s.world.advance(0.45);
    EXPECT_TRUE(shown(s.shop->rewardedPanel));
    s.world.advance(0.1);
    EXPECT_FALSE(shown(s.shop->rewardedPanel));
    EXPECT_FALSE(shown(s.shop->particles));
}

TEST(WeaponController, TabsShowOneContentWithItsHighlight) {
    Shop s;
    // The rifle tab is open at the start, so it comes last; in this order each handler has to
    // change the open tab.
    const struct {
        void (WeaponController::*handler)();
        int tab;
    } cases[] = {{&WeaponController::OnPackages, 2},
                 {&WeaponController::OnSniper, 1},
                 {&WeaponController::OnRifle, 0}};
    for (const auto& c : cases) {
        (s.shop->*c.handler)();
        // The positions match the tab numbers in the table, so exactly one content and its own
        // highlight may be shown.
        const ObjectRef contents[] = {s.shop->rifles, s.shop->snipers, s.shop->packages};
        const ObjectRef highlights[] = {s.shop->rifles2, s.shop->sniper2, s.shop->packages2};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown(contents[i]), i == c.tab) << c.tab << " " << i;
            EXPECT_EQ(shown(highlights[i]), i == c.tab) << c.tab << " " << i;
        }
    }
}

TEST(WeaponController, WaysOutOfTheShop) {
    {
        // Opened from the briefing: back goes there, once.
        Shop s([](engine::Settings& p) { p.setInt("WeaponStore", 1); });
        const int clicks = s.clicks();
        s.shop->OnBackBuy();
        EXPECT_EQ(s.clicks(), clicks + 1);
        // The flag is cleared on the way out, so a later visit from the main menu does not return
        // to the briefing.
        EXPECT_EQ(s.get("WeaponStore"), 0);
        EXPECT_TRUE(shown(s.shop->missionSelection));
        EXPECT_FALSE(shown(s.shop->weaponBuyPanel));
        EXPECT_FALSE(shown(s.shop->main1));
    }
    {
        Shop s;
        const int clicks = s.clicks();
        s.shop->OnBackBuy();
        EXPECT_EQ(s.clicks(), clicks + 2) << "the main menu's way back clicks twice";
        EXPECT_FALSE(shown(s.shop->weaponBuyPanel));
        EXPECT_TRUE(shown(s.shop->main1));
        EXPECT_TRUE(shown(s.shop->main2));
        EXPECT_TRUE(shown(s.shop->mainS));
        EXPECT_FALSE(shown(s.shop->missionSelection));
    }
    {
        Shop s;
        s.shop->Sniper4Upgrade();
        // Sniper 4 is stored as 9, that is 4 + 5, under a key shared by both kinds of weapon.
        EXPECT_EQ(s.get("Rifle"), 9);
        EXPECT_TRUE(shown(s.shop->RupgradePanel));
        EXPECT_FALSE(shown(s.shop->weaponBuyPanel));
        // The fixture makes these two separate objects. Pointing both at one panel lets the way
        // back close the very panel that the upgrade opened.
        s.shop->weaponUpgrade = s.shop->RupgradePanel;
        s.shop->OnBackUpgrade();
        EXPECT_TRUE(shown(s.shop->weaponBuyPanel));
        EXPECT_FALSE(shown(s.shop->RupgradePanel));
        s.shop->OnEnergy();
        EXPECT_TRUE(shown(s.shop->energyPanel));
    }
}

// What packages and the wheel add to the kit is shown beside the balances, from the profile
// every frame: after a package in the same frame as the reward panel, after a prize as the
// shop opens.
TEST(WeaponController, TheShopShowsTheGrenadesAndHealthKitsItAndTheWheelAdd) {
    namespace keys = ridgeline::keys;
    menu_test::MenuWorld m;
    // The balances are written before the menu opens, so the first count shown already comes from
    // the profile.
    m.settings().setInt(keys::gold, 420);
    m.settings().setInt(keys::gernade, 3);
    m.open();
    m.click("MainUIController.OnShop");
    WeaponController& shop = m.get<WeaponController>();
    // Reads both labels anew at each call, so one lambda serves before and after every change.
    auto shownCounts = [&] { return std::pair{shop.grenadeCount->text, shop.healthCount->text}; };
    EXPECT_EQ(shownCounts(), (std::pair<std::string, std::string>{"3", "0"}));
    m.click("WeaponController.OnPackages");
    m.click("WeaponController.FresherPackage");
    ASSERT_TRUE(menu_test::MenuWorld::active(shop.rewardedPanel));
    // The package adds 10 of each: 3 grenades become 13, and the health kits go from 0 to 10.
    EXPECT_EQ(shownCounts(), (std::pair<std::string, std::string>{"13", "10"}));
    m.click("WeaponController.BigCollection");
    m.world.advance(1.1);  // the celebration covers the screen for a second
    m.click("WeaponController.OnBackBuy");

    // A grenade won on the wheel, then back to the shop.
    m.click("MainUIController.OnSpinWheel");
    ridgeline::SpinWheel& wheel = m.get<ridgeline::SpinWheel>();
    // All eight entries get the same prize, so the result does not depend on where the wheel
    // stops.
    wheel.prize.assign(8, 5);
    m.click("SpinWheel.Spin");
    // The spin gets 2.1 seconds to finish before its prize is collected.
    m.world.advance(2.1);
    m.click("SpinWheel.OnCollect");
    // The profile is checked before the label, so a prize that was not granted stops the test here
    // and is not taken for a display fault.
    ASSERT_EQ(m.settings().getInt(keys::gernade), 14);
    m.world.advance(1.1);
    m.click("MainUIController.OnCloseSpinWheel");
    m.click("MainUIController.OnShop");
    // The wheel added one grenade to 13 and left the health kits alone.
    EXPECT_EQ(shownCounts(), (std::pair<std::string, std::string>{"14", "10"}));
}
