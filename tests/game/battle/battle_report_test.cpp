/*
 * Plays short fights and checks the figures that the battle report writes into its texts and
 * progress bar. The fixture wires the report to its widgets and resets the kill, defeat and total
 * counters in the settings store, through which the fight and the report meet: a soldier's death
 * raises the kill count, and a test sets the defeat flag itself. After either event one more frame
 * must run before the report is read. The last test skips the scene and feeds made-up figures
 * straight to the hint and formatting functions.
 */
#include "game/battle/battle_report.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/settings/settings.h"
#include "engine/testing/world.h"
#include "game/data/layers.h"
#include "game/data/profile_keys.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/look_control.h"
#include "kits/shooter/weapon_manager.h"

using namespace ridgeline;
using engine::Vec3;

namespace {

// A player with a rifle on flat ground, a report with its texts, and the counters the
// battle keeps in the settings store.
struct Fight {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    shooter::PlayerParts parts;
    BattleReport* report = nullptr;
    engine::ui::Text *time, *accuracy, *headshots, *health, *progress, *hint;
    engine::ui::Image* bar;

    // The number of enemies is just the total the report compares kills with; no soldier is built
    // here. A test may therefore name three enemies and place one.
    explicit Fight(int enemies) {
        engine::Object& g = s.createObject("Ground");
        g.setLayer(layers::ground);
        g.local().position = {0.0f, -0.5f, 0.0f};
        g.addComponent<engine::physics::BoxCollider>(Vec3(200.0f, 1.0f, 200.0f));
        shooter::PlayerSetup setup;
        setup.position = {0.0f, 0.9f, 0.0f};
        setup.hud = false;
        setup.slots = {shooter::WeaponKind::Pistol, shooter::WeaponKind::AssaultRifle};
        setup.carried = {true, true};
        setup.firstWeapon = 1;
        parts = shooter::buildPlayer(s, setup);
        engine::Object& o = s.createObject("Report");
        report = &o.addComponent<BattleReport>();
        auto text = [&](const char* name) {
            auto& t = s.createObject(name, &o).addComponent<engine::ui::Text>();
            return &t;
        };
        time = text("Time"), accuracy = text("Accuracy"), headshots = text("Headshots"),
        health = text("Health");
        progress = text("Progress"), hint = text("Hint");
        bar = &s.createObject("Bar", &o).addComponent<engine::ui::Image>();
        // The report finds its widgets through these links, so they are set here before a test
        // runs the first frame.
        report->timeText = time, report->accuracyText = accuracy, report->headshotsText = headshots;
        report->healthText = health, report->progressText = progress, report->hintText = hint;
        report->progressBar = bar;
        auto& settings = world.engine().settings();
        // Both counters start at 0 so that the report sees neither a kill nor a defeat when the
        // first frame runs.
        settings.setInt(keys::EnemyKilled, 0);
        settings.setInt(keys::PlayerKill, 0);
        settings.setInt(keys::TotalEnemies, enemies);
    }
    shooter::EnemyDamageReceiver& soldier(Vec3 at, float hitPoints) {
        shooter::SoldierSetup setup;
        setup.name = "Target";
        setup.position = at;
        setup.yaw = 180.0f;
        setup.hitPoints = hitPoints;
        auto& soldier = shooter::buildSoldier(s, setup);
        // A soldier who hurt the player would spoil the exact health figures the tests expect.
        soldier.object().getComponent<shooter::EnemyAttack>()->damage = 0.0f;
        // He stands where he is put, so that the aim lines stay on him.
        if (auto* ai = soldier.object().getComponent<shooter::EnemyAI>()) ai->setEnabled(false);
        // The kit's kill counting, as the game adapts it.
        auto& settings = world.engine().settings();
        // Stands in for the game's own counting: with a total of 1, the first death makes 1 of 1
        // and the report ends in victory. The handler keeps a reference to the settings, which
        // belong to this fixture's world.
        soldier.onDeath.connect([&settings](shooter::EnemyDamageReceiver&, const shooter::DamageInfo&) {
            settings.setInt(keys::EnemyKilled, settings.getInt(keys::EnemyKilled) + 1);
        });
        return soldier;
    }
    void aim(float pitch) {
        // clear() drops all handlers of onFrame, so a second call to aim() replaces the pitch of
        // the first and does not compete with it on each frame.
        parts.look->onFrame.clear();
        parts.look->onFrame.connect([pitch](shooter::LookControl& l) { l.setYawPitch(0.0f, pitch); });
    }
    void shoot() {
        world.engine().input().tapButton("Fire1");
        // Two frames let the tap be read and the round land, then 0.3 s pass before the next tap.
        // Each call thus adds a little over 0.3 s to the fight's clock.
        world.frames(2);
        world.advance(0.3);
    }
};

}  // namespace

// A miss, then two chest hits that kill the only enemy, after a hit taken: the victory's
// figures are those of the fight and stop when it is won.
TEST(BattleReport, AVictoryShowsTimeAccuracyHeadshotsAndHealthLeft) {
    // How the figures come about: two hits from three shots are 66.7 %, shown as 67. Of 100 health
    // 27.5 is lost, and the 72.5 left is shown as 73. The clock reads 1.0 + 0.3 + 0.3 + 60 s and a
    // few frames at the kill, a little over 61.6 s, shown as 1:01 with the fraction cut off.
    Fight f(1);
    auto& target = f.soldier({0, 0, -15}, 40.0f);
    f.world.advance(1.0);
    shooter::Weapon& rifle = *f.parts.weapons->current();
    rifle.spread = rifle.sprayPerShot = 0.0f;
    // Two rounds of 25 are needed against 40 hit points, so the target outlives the first hit and
    // the minute of waiting falls inside the fight.
    rifle.damage = 25;
    f.parts.controller->applyDamage(27.5f, {0, 1, -15});
    // Twelve degrees up is about 3.2 units above the line of sight at a distance of 15.
    f.aim(12.0f);  // over his head
    f.shoot();
    f.aim(-1.0f);  // his chest
    f.shoot();
    f.world.advance(60.0);  // the clock runs on while nothing happens
    f.shoot();
    ASSERT_TRUE(target.isDead());
    f.world.frames(1);
    ASSERT_TRUE(f.report->ended());
    EXPECT_EQ(f.accuracy->text, "67 %");
    EXPECT_EQ(f.headshots->text, "0");
    EXPECT_EQ(f.health->text, "73 / 100");
    EXPECT_EQ(f.time->text, "1:01");
    // If counting went on, two hits from four shots would turn the accuracy into 50 % and the time
    // would pass 1:31.
    f.world.advance(30.0);
    f.aim(12.0f);
    f.shoot();
    EXPECT_EQ(f.accuracy->text, "67 %") << "shots after the victory do not count";
    EXPECT_EQ(f.time->text, "1:01");
}

// Shot from far behind until dead, with one of three enemies down: the defeat says how
// close it was and which fault to fix.
TEST(BattleReport, ADefeatShowsHowCloseItWasAndAHintFromWhatWentWrong) {
    // Three enemies are announced and one is placed, so his death leaves the battle open at 1 of 3
    // and the report cannot end in victory.
    Fight f(3);
    auto& target = f.soldier({0, 0, -15}, 20.0f);
    f.world.advance(1.0);
    f.aim(-1.0f);
    f.shoot();
    ASSERT_TRUE(target.isDead());
    // Stops as soon as less than 1 hit point is left; from 100, ten hits of 10 do it. The limit of
    // 12 keeps the loop finite should the damage not arrive.
    for (int i = 0; i < 12 && f.parts.controller->hitPoints >= 1.0f; ++i) {
        // The source at z = 90 is both far away and behind a player who looks along -Z, so both
        // faults apply. The expected words show that distance is named before direction.
        f.parts.controller->applyDamage(10.0f, {5, 1, 90});  // behind and far: a sniper at his back
        f.world.frames(1);
    }
    // The flag is raised by hand, and the frame after it gives the report the chance to notice the
    // defeat.
    f.world.engine().settings().setInt(keys::PlayerKill, 1);
    f.world.frames(1);
    ASSERT_TRUE(f.report->ended());
    EXPECT_EQ(f.progress->text, "1 of 3 enemies down");
    EXPECT_NEAR(f.bar->fillAmount, 1.0f / 3.0f, 1e-5f);
    EXPECT_NE(f.hint->text.find("far off"), std::string::npos) << f.hint->text;
    EXPECT_EQ(f.report->figures().kills, 1);
}

TEST(BattleReport, TheHintNamesTheWorstFault) {
    struct Case {
        BattleFigures figures;
        const char* words;
    };
    // Builds each case from the same plain fight, 30 hits from 60 shots and 60 damage, which by
    // itself earns the general advice about cover. Whatever change() sets is then the fault to be
    // named.
    auto with = [](auto change) {
        BattleFigures f;
        f.shots = 60, f.hits = 30, f.damageTaken = 60.0f;
        change(f);
        return f;
    };
    // The order of the hints shows in the first case: empty ammunition wins although the aim was
    // poor and all damage came from afar. The numbers also sit near the limits: 31 of 60 damage
    // from far is just over half, 30 of 60 from behind is exactly half, and 12 hits of 60 are 20
    // %. Four hits from four shots are perfect aim, yet the few shots are named.
    const Case cases[] = {
        {with([](BattleFigures& f) { f.outOfAmmo = true, f.hits = 1, f.damageFromFar = 60.0f; }), "ran dry"},
        {with([](BattleFigures& f) { f.damageFromFar = 31.0f; }), "far off"},
        {with([](BattleFigures& f) { f.damageFromBehind = 30.0f; }), "behind you"},
        {with([](BattleFigures& f) { f.reloading = true; }), "reloading"},
        {with([](BattleFigures& f) { f.shots = 4, f.hits = 4; }), "only 4 shots"},
        {with([](BattleFigures& f) { f.hits = 12; }), "Only 20 %"},
        {with([](BattleFigures&) {}), "cover"},
    };
    for (const Case& c : cases)
        EXPECT_NE(defeatHint(c.figures).find(c.words), std::string::npos)
            << c.words << ": " << defeatHint(c.figures);
    EXPECT_EQ(minutesSeconds(0.0), "0:00");
    // 125.9 s are 2 minutes and 5.9 seconds; the fraction is dropped, not rounded up to 2:06.
    EXPECT_EQ(minutesSeconds(125.9), "2:05");
    EXPECT_EQ(accuracyPercent(BattleFigures{}), 0) << "no shots, no division";
}
