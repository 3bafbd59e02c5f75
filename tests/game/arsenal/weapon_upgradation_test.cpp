/*
 * Runs the weapon upgrade screen on a small hand-built scene and checks its prices, purchases,
 * browsing, equipping and effect. Each test writes a profile into the settings, lets the fixture
 * load the scene and run one frame, then calls the button methods directly and reads back both the
 * settings and the visible objects. The settings are the shared state: the chosen weapon,
 * ownership, stat levels and balances all live there under string keys.
 */
#include "game/arsenal/weapon_upgradation.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/settings/settings.h"
#include "engine/testing/world.h"

using ridgeline::WeaponUpgradation;

namespace {

using engine::ObjectRef;

// An empty reference counts as not shown. The object's own flag is read, not its parents', so the
// answer for a child does not change merely because the panel closes.
bool shown(const ObjectRef& o) {
    return o && o->activeSelf();
}
// The same question for a reference to a component, answered by the object that carries it.
template <class C>
bool shown(const engine::Ref<C>& c) {
    return c && c->object().activeSelf();
}

// The upgrade screen alone, with the damage stat selected as the scene has it, opened on
// the profile given, and one frame run.
struct Upgrades {
    engine::testing::World world;
    // Points into the loaded scene, which owns the component, and is valid once the constructor
    // has run.
    WeaponUpgradation* up = nullptr;

    explicit Upgrades(const std::function<void(engine::Settings&)>& profile) {
        engine::log().setEcho(false);
        world.engine().audio().registerClip(engine::Clip{"click", std::vector<float>(64, 0.0f), 44100});
        // Written before the scene loads because the screen reads the profile when it starts, and
        // overwrites part of it: the snipers' burst levels.
        profile(settings());
        world.loadScene([this](engine::Scene& s) {
            engine::Object& cam = s.createObject("Camera");
            cam.setTag("MainCamera");
            cam.addComponent<engine::AudioSource>();
            engine::Object& panel = s.createObject("WeaponUpPanel");
            up = &panel.addComponent<WeaponUpgradation>();
            up->weaponUpPanel = &panel;
            auto make = [&](const std::string& name, bool active) {
                engine::Object& o = s.createObject(name, &panel);
                o.setActive(active);
                return ObjectRef(&o);
            };
            auto text = [&](const std::string& name) {
                return &s.createObject(name, &panel).addComponent<engine::ui::Text>();
            };
            for (auto* t : {&up->cashCount, &up->goldCount, &up->GunName, &up->gunType, &up->damageRate,
                            &up->burstRate, &up->bulletsRate, &up->rangeRate, &up->cashRate, &up->goldRate})
                *t = text("Text");
            for (auto* b : {&up->damageBar, &up->burstBar, &up->bulletsBar, &up->rangeBar})
                *b = &s.createObject("Bar", &panel).addComponent<engine::ui::Image>();
            // Damage is the stat selected at the start, so a test that calls OnUpgrade without
            // choosing a stat buys damage.
            up->damageP = make("damageP", true);
            for (ObjectRef* o : {&up->burstP, &up->bulletsP, &up->rangeP}) *o = make("pressed", false);
            for (ObjectRef* o : {&up->canDamage, &up->canBurst, &up->canBullets, &up->canRange,
                                 &up->buyUpgrade, &up->equip, &up->left, &up->right, &up->cash, &up->gold})
                *o = make("shown", true);
            for (ObjectRef* o :
                 {&up->fullyUpgraded, &up->equiped, &up->cashBuy, &up->goldBuy, &up->particleEffect})
                *o = make("hidden", false);
            // Created outside the upgrade panel and hidden, so that it can be shown when that
            // panel closes.
            up->weaponBuyPanel = &s.createObject("WeaponBuyPanel");
            up->weaponBuyPanel->setActive(false);
        });
        world.frame();
    }
    engine::Settings& settings() { return world.engine().settings(); }
    int get(const std::string& key) { return settings().getInt(key); }
    // The price shown for the selected stat: "900 cash", "50 gold" or "fully upgraded".
    std::string price() {
        // Each answer needs the matching objects shown and the conflicting one hidden. A mixed
        // state, such as both rates visible, falls through to "unclear", which equals no expected
        // price and fails the test.
        if (shown(up->fullyUpgraded) && !shown(up->buyUpgrade)) return "fully upgraded";
        if (shown(up->cashRate) && shown(up->cash) && !shown(up->goldRate))
            return up->cashRate->text + " cash";
        if (shown(up->goldRate) && shown(up->gold) && !shown(up->cashRate))
            return up->goldRate->text + " gold";
        return "unclear";
    }
};

}  // namespace

TEST(WeaponUpgradation, TheLadderAsShown) {
    // Damage, bullets and range share the ladder of the weapon's index in its class; the
    // first three steps are paid in cash, the last two in gold; burst is one gold step.
    const struct {
        // Numbers 1 to 5 are rifles and 6 to 10 snipers, so 8 is the third sniper and its keys
        // begin with S3, as 10 goes with S5.
        int rifle;
        const char* key;
        int level;
        // The button method that selects the stat, kept as a member pointer so that one loop can
        // cover all four stats.
        void (WeaponUpgradation::*stat)();
        const char* price;
    } cases[] = {
        {1, "R1D", 0, &WeaponUpgradation::OnDamage, "300 cash"},
        {1, "R1D", 2, &WeaponUpgradation::OnDamage, "900 cash"},
        {1, "R1D", 3, &WeaponUpgradation::OnDamage, "30 gold"},
        {1, "R1B", 0, &WeaponUpgradation::OnBurst, "30 gold"},
        {2, "R2Bu", 4, &WeaponUpgradation::OnBullets, "60 gold"},
        {3, "R3R", 1, &WeaponUpgradation::OnRange, "900 cash"},
        {4, "R4B", 0, &WeaponUpgradation::OnBurst, "120 gold"},
        {5, "R5D", 2, &WeaponUpgradation::OnDamage, "1500 cash"},
        {5, "R5D", 4, &WeaponUpgradation::OnDamage, "100 gold"},
        {5, "R5D", 5, &WeaponUpgradation::OnDamage, "fully upgraded"},
        {5, "R5B", 1, &WeaponUpgradation::OnBurst, "fully upgraded"},
        {8, "S3Bu", 2, &WeaponUpgradation::OnBullets, "1200 cash"},
        {10, "S5R", 3, &WeaponUpgradation::OnRange, "70 gold"},
        {9, "S4B", 0, &WeaponUpgradation::OnBurst, "fully upgraded"},  // written as 1 at start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.level);
        Upgrades u([&](engine::Settings& p) {
            p.setInt("Rifle", c.rifle);
            // A weapon must be owned for its details to show. Rifle 1 is not listed because it
            // opens without an ownership key.
            for (const char* owned :
                 {"rifle2", "rifle3", "rifle4", "rifle5", "sniper3", "sniper4", "sniper5"})
                p.setInt(owned, 1);
            p.setInt(c.key, c.level);
        });
        (u.up->*c.stat)();
        EXPECT_EQ(u.price(), c.price);
        // The screen selects the stat again on each frame, so a price that was right just after
        // the press could still be overwritten.
        u.world.frame();  // the per-frame reselection keeps it
        EXPECT_EQ(u.price(), c.price);
    }
}

TEST(WeaponUpgradation, AStepAcrossTheCashToGoldBoundary) {
    Upgrades u([](engine::Settings& p) {
        p.setInt("Rifle", 3);
        p.setInt("rifle3", 1);
        p.setInt("R3D", 2);
        // One short of the 1200 that rifle 3 asks for its third damage step, so the first press
        // must open the cash panel and change nothing.
        p.setInt("cash", 1199);
    });
    EXPECT_EQ(u.price(), "1200 cash");
    u.up->OnUpgrade();
    EXPECT_TRUE(shown(u.up->cashBuy));
    EXPECT_EQ(u.get("R3D"), 2);
    EXPECT_EQ(u.get("cash"), 1199);
    EXPECT_FALSE(shown(u.up->particleEffect));

    // No frame runs between this and the press, so OnUpgrade has to read the balance from the
    // settings at that moment.
    u.settings().setInt("cash", 1200);
    u.up->OnUpgrade();
    EXPECT_EQ(u.get("cash"), 0);
    EXPECT_EQ(u.get("R3D"), 3);
    EXPECT_EQ(u.up->damageRate->text, "3/5");
    // Level 3 of 5 fills the bar to 3 / 5 = 0.6, and the fourth step is now priced in gold.
    EXPECT_FLOAT_EQ(u.up->damageBar->fillAmount, 0.6f);
    EXPECT_EQ(u.price(), "50 gold");
    EXPECT_TRUE(shown(u.up->particleEffect));
    u.world.frame();
    EXPECT_EQ(u.up->cashCount->text, "0");
}

TEST(WeaponUpgradation, TheLastStepNeedsGoldAndShowsTheGoldPanelWhenShort) {
    Upgrades u([](engine::Settings& p) {
        p.setInt("Rifle", 5);
        p.setInt("rifle5", 1);
        p.setInt("R5D", 4);
        p.setInt("gold", 99);
        // Plenty of cash, to show that it cannot stand in for the one gold missing from the price
        // of 100.
        p.setInt("cash", 100000);
    });
    u.up->OnUpgrade();
    EXPECT_TRUE(shown(u.up->goldBuy)) << "the panel of the currency that is short";
    EXPECT_FALSE(shown(u.up->cashBuy));
    EXPECT_EQ(u.get("R5D"), 4);
    EXPECT_EQ(u.get("cash"), 100000);

    u.settings().setInt("gold", 100);
    u.up->OnUpgrade();
    EXPECT_EQ(u.get("R5D"), 5);
    EXPECT_EQ(u.get("gold"), 0);
    EXPECT_FALSE(shown(u.up->canDamage));
    EXPECT_TRUE(shown(u.up->fullyUpgraded));
    EXPECT_FALSE(shown(u.up->buyUpgrade));
    u.world.frame();
    // Asked again after a frame, because the reselection must keep damage marked as full while
    // bullets, still at level 0, stay open to upgrades.
    EXPECT_FALSE(shown(u.up->canDamage));
    EXPECT_TRUE(shown(u.up->canBullets));
    EXPECT_TRUE(shown(u.up->fullyUpgraded));
    // Once fully upgraded, a press buys nothing.
    u.settings().setInt("gold", 500);
    u.up->OnUpgrade();
    EXPECT_EQ(u.get("gold"), 500);
    EXPECT_EQ(u.get("R5D"), 5);
}

TEST(WeaponUpgradation, BurstIsOneGoldStepForRiflesAndAlwaysFullForSnipers) {
    {
        Upgrades u([](engine::Settings& p) {
            p.setInt("Rifle", 2);
            p.setInt("rifle2", 1);
            p.setInt("gold", 120);
        });
        u.up->OnBurst();
        EXPECT_EQ(u.price(), "50 gold");
        u.up->OnUpgrade();
        // 120 - 50 = 70. The single step also fills the stat, hence 1/1 and a full bar.
        EXPECT_EQ(u.get("gold"), 70);
        EXPECT_EQ(u.get("R2B"), 1);
        EXPECT_EQ(u.up->burstRate->text, "1/1");
        EXPECT_FLOAT_EQ(u.up->burstBar->fillAmount, 1.0f);
        EXPECT_FALSE(shown(u.up->canBurst));
        EXPECT_EQ(u.price(), "fully upgraded");
        // The 70 gold left would still cover another 50, so it is the level limit that stops this
        // press and not the balance.
        u.up->OnUpgrade();
        EXPECT_EQ(u.get("gold"), 70);
    }
    {
        // A sniper's burst level is written as 1 whenever the screen starts.
        Upgrades u([](engine::Settings& p) {
            p.setInt("Rifle", 7);
            p.setInt("sniper2", 1);
            // Stored as 0 on purpose, so the 1 read below must have been written by the screen.
            p.setInt("S2B", 0);
            p.setInt("gold", 500);
        });
        // The levels of all five snipers are written, not just that of sniper 2, which is the one
        // selected and owned.
        for (const char* key : {"S1B", "S2B", "S3B", "S4B", "S5B"}) EXPECT_EQ(u.get(key), 1) << key;
        EXPECT_EQ(u.up->burstRate->text, "1/1");
        EXPECT_FLOAT_EQ(u.up->burstBar->fillAmount, 1.0f);
        EXPECT_FALSE(shown(u.up->canBurst));
        u.up->OnBurst();
        EXPECT_EQ(u.price(), "fully upgraded");
        u.up->OnUpgrade();
        EXPECT_EQ(u.get("gold"), 500);
    }
}

// The profile holds no ownership and no levels. Rifle 1 still shows its details, and the absent
// levels read as 0.
TEST(WeaponUpgradation, ANeverBoughtStarterOpensAtZero) {
    Upgrades u([](engine::Settings& p) { p.setInt("Rifle", 1); });
    EXPECT_EQ(u.up->GunName->text, "mp5");
    EXPECT_EQ(u.up->gunType->text, "Assualt");
    for (auto* rate : {&u.up->damageRate, &u.up->bulletsRate, &u.up->rangeRate})
        EXPECT_EQ((*rate)->text, "0/5");
    EXPECT_EQ(u.up->burstRate->text, "0/1");
    EXPECT_FLOAT_EQ(u.up->damageBar->fillAmount, 0.0f);
    EXPECT_EQ(u.price(), "300 cash");
    EXPECT_FALSE(shown(u.up->left));
    EXPECT_FALSE(shown(u.up->right)) << "rifle 2 is not owned";
}

TEST(WeaponUpgradation, BrowsingStaysWithinOwnedWeaponsOfOneClass) {
    Upgrades u([](engine::Settings& p) {
        p.setInt("Rifle", 4);
        p.setInt("rifle3", 1);
        p.setInt("rifle4", 1);
        p.setInt("R3D", 2);
    });
    EXPECT_EQ(u.up->GunName->text, "c46");
    EXPECT_TRUE(shown(u.up->left));
    EXPECT_FALSE(shown(u.up->right));
    u.up->OnLeft();
    // OnLeft stores the new number under "Rifle" and refreshes name, rates and arrows at once,
    // since no frame runs before these checks.
    EXPECT_EQ(u.get("Rifle"), 3);
    EXPECT_EQ(u.up->GunName->text, "m4");
    EXPECT_EQ(u.up->damageRate->text, "2/5");
    EXPECT_FALSE(shown(u.up->left)) << "rifle 2 is not owned";
    EXPECT_TRUE(shown(u.up->right));

    // Rifle 5 is the last of its class even with sniper 1 owned; sniper 1 the first.
    Upgrades last([](engine::Settings& p) {
        p.setInt("Rifle", 5);
        p.setInt("rifle4", 1);
        p.setInt("rifle5", 1);
    });
    EXPECT_FALSE(shown(last.up->right));
    EXPECT_TRUE(shown(last.up->left));
    // Number 6 is sniper 1, which shows its details without an ownership key, as rifle 1 does. Its
    // left neighbour would be rifle 5, of the other class, so there is no left arrow.
    Upgrades first([](engine::Settings& p) {
        p.setInt("Rifle", 6);
        p.setInt("sniper2", 1);
    });
    EXPECT_EQ(first.up->GunName->text, "AS50");
    EXPECT_EQ(first.up->gunType->text, "Sniper");
    EXPECT_FALSE(shown(first.up->left));
    EXPECT_TRUE(shown(first.up->right));
}

TEST(WeaponUpgradation, EquipUsesItsOwnSlotRule) {
    Upgrades u([](engine::Settings& p) {
        p.setInt("Rifle", 9);
        p.setInt("sniper4", 1);
        p.setInt("PrimaryWeapon", 7);
        p.setInt("SecondaryWeapon", 3);
    });
    EXPECT_TRUE(shown(u.up->equip));
    u.up->OnEquip();
    // Sniper 4 takes the secondary slot in place of 3, while the primary slot keeps its 7.
    EXPECT_EQ(u.get("SecondaryWeapon"), 9);
    EXPECT_EQ(u.get("PrimaryWeapon"), 7);
    u.world.frame();
    EXPECT_TRUE(shown(u.up->equiped));
    EXPECT_FALSE(shown(u.up->equip));
}

TEST(WeaponUpgradation, TheEffectHidesAfterItsOwnWaitAndWhenTheScreenCloses) {
    Upgrades u([](engine::Settings& p) {
        p.setInt("Rifle", 1);
        p.setInt("cash", 5000);
    });
    u.up->OnUpgrade();
    // The first press is at 0 s and the second at 0.1 s. After a further 0.2 s the effect must be
    // hidden although the second press came later.
    u.world.advance(0.1);
    u.up->OnUpgrade();  // a second routine; the first still hides the effect at its own time
    EXPECT_EQ(u.get("R1D"), 2);
    u.world.advance(0.2);
    EXPECT_FALSE(shown(u.up->particleEffect));
    u.up->OnUpgrade();
    EXPECT_TRUE(shown(u.up->particleEffect));
    // No time passes between the press and Back, so closing has to hide the effect itself and
    // cannot leave that to the wait.
    u.up->OnBack();
    EXPECT_FALSE(u.up->object().activeSelf());
    EXPECT_TRUE(shown(u.up->weaponBuyPanel));
    EXPECT_FALSE(shown(u.up->particleEffect));
}

TEST(WeaponUpgradation, AWeaponNotOwnedShowsNoDetails) {
    // The numbers just outside 1 to 10, which belong to no weapon.
    for (int rifle : {0, 11}) {
        SCOPED_TRACE(rifle);
        Upgrades u([&](engine::Settings& p) {
            p.setInt("Rifle", rifle);
            p.setInt("cash", 5000);
        });
        EXPECT_EQ(u.up->GunName->text, "");
        // Still on as the scene set it, so the press below is not refused because the stat is
        // full; with 5000 cash it must still cost nothing.
        EXPECT_TRUE(shown(u.up->canDamage));
        u.up->OnUpgrade();
        EXPECT_EQ(u.get("cash"), 5000);
    }
}
