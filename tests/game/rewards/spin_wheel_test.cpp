/*
 * Turns the reward wheel for free and for gold, and checks timing, resting angle, payment and what
 * survives an interruption. A turn picks its sector at once, animates for two seconds of game time
 * and then opens the reward panel; collecting pays the prize and closes the panel about a second
 * later. The free turn comes back by a wall clock stamp, twelve hours after its use, while the
 * lock-out after a bought turn runs on game time. Most tests use a bare wheel, and the
 * interruption test uses the real menu with a profile on disk.
 */
#include "game/rewards/spin_wheel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/object.h"
#include "game/data/profile_keys.h"
#include "tests/game/app/menu_world.h"
#include "tests/game/rewards/rewards_world.h"

using namespace engine;
using ridgeline::SpinWheel;
namespace keys = ridgeline::keys;

namespace {

// The wheel with its reward panel, prize pictures, offer panels and texts.
struct WheelScene : rewards_test::RewardsWorld {
    SpinWheel* wheel = nullptr;
    Object *reward = nullptr, *goldPanel = nullptr, *particles = nullptr;
    Object* pictures[4] = {};

    // A roze of -1 marks a profile that has been set up; without it the first frame treats the
    // player as new. No frame is run here, so a test can still change the prizes and keys before
    // the wheel starts.
    explicit WheelScene(bool newInstall = false) {
        if (!newInstall) settings().setInt(keys::roze, -1);
        world.loadScene([this](Scene& s) { build(s); });
    }
    void build(Scene& s) {
        addCamera(s);
        Object& o = s.createObject("Wheel");
        wheel = &o.addComponent<SpinWheel>();
        // These objects begin inactive, so one found active later was switched on by the wheel.
        auto object = [&](const char* name) {
            Object& x = s.createObject(name);
            x.setActive(false);
            return &x;
        };
        reward = object("RewardPanel");
        goldPanel = object("GoldPanel");
        particles = object("Particles");
        const char* names[] = {"Energy", "Gold", "Cash", "Gernade"};
        for (int i = 0; i < 4; ++i) pictures[i] = object(names[i]);
        wheel->energy = pictures[0];
        wheel->gold = pictures[1];
        wheel->cash = pictures[2];
        wheel->gernade = pictures[3];
        wheel->rewardPanel = reward;
        wheel->goldPanel = goldPanel;
        wheel->particles = particles;
        auto text = [&](const char* name) { return &s.createObject(name).addComponent<ui::Text>(); };
        wheel->time = text("Time");
        wheel->goldCount = text("GoldCount");
        wheel->cashCount = text("CashCount");
        wheel->energyCount = text("EnergyCount");
    }
    std::string shown() { return wheel->time->text; }
    // Runs frames until the turn has come to rest (or `limit` seconds have passed).
    double finishTurn(double limit = 5.0) {
        double t = 0.0;
        // The limit keeps a turn that never ends from hanging the test; the caller then sees about
        // 5 seconds instead of 2.
        while (wheel->spinning && t < limit) {
            world.frame();
            t += world.frameTime();
        }
        return t;
    }
};

TEST(SpinWheel, ANewInstallStartsWithAFreeTurn) {
    WheelScene w(true);
    w.world.frame();
    EXPECT_EQ(w.shown(), "00:00:00");
    EXPECT_EQ(w.settings().getInt(keys::spin), 1);
    EXPECT_EQ(w.settings().getInt(keys::roze), -1);
    // The standard wheel has eight sectors: 360 / 8 = 45 degrees.
    EXPECT_FLOAT_EQ(w.wheel->anglePerItem, 45.0f);

    // Once set up, a used free turn stays used across restarts.
    WheelScene again;
    // This scene has settings of its own, already marked as set up, so the first frame must leave
    // the 0 alone.
    again.settings().setInt(keys::spin, 0);
    again.settings().setString(keys::spinTime, again.stampAgo(60));
    again.world.frame();
    EXPECT_EQ(again.settings().getInt(keys::spin), 0);
}

TEST(SpinWheel, TheFreeTurnUnlocksOnceTwelveWholeHoursHavePassed) {
    struct Case {
        long long secondsAgo;
        const char* shows;
        int spin;
    } cases[] = {
        {1, "11:59:58", 0},          // one second after a turn at 10:00:00
        {3600, "10:59:59", 0},       //
        {43199, "00:00:00", 0},      // 21:59:59
        {43200, "00:00:00", 1},      // 22:00:00
        {30 * 3600, "00:00:00", 1},  // back after 30 hours: not locked for six more
        {48 * 3600, "00:00:00", 1},  // after exactly two days: not locked for twelve
    };
    for (const Case& c : cases) {
        WheelScene w;
        w.settings().setInt(keys::spin, 0);
        w.settings().setString(keys::spinTime, w.stampAgo(c.secondsAgo));
        w.world.frame();
        // The frame itself moves the wall clock by 1/60 second, and fractions are cut. One second
        // after the turn 43200 - 1.02 = 43198.98 seconds are left, shown as 11:59:58. At 43199 the
        // text already reads zero while a last fraction still keeps the turn locked.
        EXPECT_EQ(w.shown(), c.shows) << c.secondsAgo;
        EXPECT_EQ(w.settings().getInt(keys::spin), c.spin) << c.secondsAgo;
    }
}

TEST(SpinWheel, ACountdownFollowsTheWallClock) {
    WheelScene w;
    w.world.frame();
    w.wheel->Spin();  // at 10:00:00
    EXPECT_EQ(w.settings().getInt(keys::spin), 0);
    w.world.advance(1.0);
    // The stamp keeps whole seconds and the clock was one frame past 10:00:00 at the turn, so
    // slightly more than a second has passed and 58 is shown rather than 59.
    EXPECT_EQ(w.shown(), "11:59:58");
    // Brings the clock to exactly 43199 seconds after the stamp, so the next frame falls inside
    // the last locked second.
    w.wall().advance(43199 - 1 - 1.0 / 60);
    w.world.frame();
    EXPECT_EQ(w.shown(), "00:00:00");
    EXPECT_EQ(w.settings().getInt(keys::spin), 0);
    w.world.advance(1.0);
    EXPECT_EQ(w.settings().getInt(keys::spin), 1);
}

TEST(SpinWheel, UnreadableOrFutureStampsRecover) {
    // Another culture's stamp, or a hand edit: the free turn is available, one warning.
    for (const char* stamp : {"23.12.2026 09:00:00", "garbage"}) {
        WheelScene w;
        w.settings().setInt(keys::spin, 0);
        w.settings().setString(keys::spinTime, stamp);
        // Thirty frames show that the unreadable stamp is reported once and not on every frame.
        w.world.frames(30);
        EXPECT_EQ(w.settings().getInt(keys::spin), 1) << stamp;
        EXPECT_EQ(w.shown(), "00:00:00");
        EXPECT_EQ(rewards_test::RewardsWorld::warnings(), 1) << stamp;
        w.wheel->Spin();  // the next free turn writes a fresh stamp
        // The clock is half a second past ten by now; the stamp drops the fraction.
        EXPECT_EQ(w.settings().getString(keys::spinTime), "12/23/2026 10:00:00 AM");
    }
    // A stamp in the future (the clock went back): the wait restarts from now.
    WheelScene w;
    w.settings().setInt(keys::spin, 0);
    // A negative age puts the stamp five hours ahead, at 3 PM.
    w.settings().setString(keys::spinTime, w.stampAgo(-5 * 3600));
    w.world.frame();
    // The wait counts from the new stamp at 10:00:00, of which one frame has passed: 43199.98
    // seconds, shown as 11:59:59.
    EXPECT_EQ(w.shown(), "11:59:59");
    EXPECT_EQ(w.settings().getString(keys::spinTime), "12/23/2026 10:00:00 AM");
    EXPECT_EQ(w.settings().getInt(keys::spin), 0);
}

TEST(SpinWheel, ATurnTakesTwoSecondsAndRestsOnTheChosenSector) {
    WheelScene w;
    w.world.frame();
    float previous = w.wheel->wheelAngle();
    for (int turn = 0; turn < 6; ++turn) {
        // Ten gold is the price of exactly one turn, and clearing goldSpin lifts the lock-out, so
        // no round of the loop can be refused.
        w.settings().setInt(keys::gold, 10);
        w.wheel->goldSpin = 0;
        w.wheel->OnGoldSpin();
        ASSERT_TRUE(w.wheel->spinning);
        // The sector is settled when the turn starts; the animation merely leads to it.
        const int chosen = w.wheel->itemNumber;
        // Travel measured frame by frame: one circle plus the sectors between the two rests.
        float travelled = 0.0f, last = previous;
        double t = 0.0;
        while (w.wheel->spinning && t < 5.0) {
            w.world.frame();
            t += w.world.frameTime();
            float now = w.wheel->wheelAngle(), step = now - last;
            // Angles wrap at 360, so a step from 350 to 10 reads as -340 and is corrected to 20.
            // This holds as long as the wheel moves less than half a circle per frame.
            if (step < -180.0f) step += 360.0f;
            if (step > 180.0f) step -= 360.0f;
            travelled += step;
            last = now;
        }
        EXPECT_NEAR(t, 2.0, 2.5 * w.world.frameTime()) << turn;
        EXPECT_NEAR(w.wheel->wheelAngle(), std::fmod(45.0f * chosen, 360.0f), 0.01f) << turn;
        // From a rest at 90 degrees to sector 1 the wheel travels 360 + 45 - 90 = 315 degrees.
        const float expected = 360.0f + 45.0f * chosen - previous;
        EXPECT_NEAR(travelled, expected, 0.05f) << turn;
        // The shortest travel is from sector 7 to sector 0, 360 - 315 = 45 degrees; the longest is
        // the other way, 360 + 315 = 675.
        EXPECT_GE(travelled, 45.0f - 0.05f);
        EXPECT_LE(travelled, 675.0f + 0.05f);
        previous = w.wheel->wheelAngle();
        // The reward panel shows the sector's picture and no other.
        EXPECT_TRUE(w.reward->activeSelf());
        // The sector number is an index into the prize codes, and the code in turn selects the
        // picture, key and amount.
        const SpinWheel::Prize p = w.wheel->prizeFor(w.wheel->prize[static_cast<std::size_t>(chosen)]);
        for (Object* picture : w.pictures) EXPECT_EQ(picture->activeSelf(), picture == p.picture.get());
        w.world.advance(5.0);
    }
}

TEST(SpinWheel, TurnsFollowGameTime) {
    WheelScene w;
    w.world.frame();
    w.wheel->Spin();
    w.world.frames(10);
    w.world.engine().clock().setTimeScale(0.0f);
    w.world.frame();  // the step timed in the last running frame still lands
    const float angle = w.wheel->wheelAngle();
    w.world.advance(3.0);
    EXPECT_TRUE(w.wheel->spinning);
    EXPECT_FLOAT_EQ(w.wheel->wheelAngle(), angle);
    w.world.engine().clock().setTimeScale(1.0f);
    // Eleven frames of the turn have run, ten at full speed and the one that landed after the
    // stop, leaving 2 - 11/60, about 1.82 seconds.
    EXPECT_NEAR(w.finishTurn(), 2.0 - 11.0 / 60.0, 0.05);
}

TEST(SpinWheel, BoughtTurnsCostTenGoldAndLockForFiveSeconds) {
    struct Case {
        int gold;
        bool turns;
        int goldAfter;
    } cases[] = {{9, false, 9}, {10, true, 0}, {25, true, 15}};
    for (const Case& c : cases) {
        WheelScene w;
        w.world.frame();
        w.settings().setInt(keys::gold, c.gold);
        // With 9 gold the turn is refused, nothing is taken and the gold panel opens; 10 is just
        // enough and 25 leaves 15.
        w.wheel->OnGoldSpin();
        EXPECT_EQ(w.wheel->spinning, c.turns) << c.gold;
        EXPECT_EQ(w.goldPanel->activeSelf(), !c.turns) << c.gold;
        EXPECT_EQ(w.settings().getInt(keys::gold), c.goldAfter) << c.gold;
        EXPECT_EQ(w.settings().getInt(keys::spin), 1) << "a bought turn leaves the free one alone";
    }
    WheelScene w;
    w.world.frame();
    w.settings().setInt(keys::gold, 30);
    w.wheel->OnGoldSpin();
    const int clicks = w.plays("click");
    // 4.9 seconds is still inside the lock-out, and the further 0.2 below takes it to 5.1. The 30
    // gold therefore goes to 20, stays there, and then drops to 10.
    w.world.advance(4.9);
    w.wheel->OnGoldSpin();  // locked out: not even the click
    EXPECT_EQ(w.plays("click"), clicks);
    EXPECT_EQ(w.settings().getInt(keys::gold), 20);
    w.world.advance(0.2);
    w.wheel->OnGoldSpin();
    EXPECT_EQ(w.settings().getInt(keys::gold), 10);
}

TEST(SpinWheel, ABoughtTurnMayJoinAFreeOneButNotTheOtherWayRound) {
    WheelScene w;
    w.world.frame();
    w.wheel->Spin();
    // Twenty frames are a third of a second, so the free turn is still well under way when the
    // bought one starts.
    w.world.frames(20);
    w.settings().setInt(keys::gold, 10);
    w.wheel->OnGoldSpin();  // only the lock-out is consulted
    EXPECT_EQ(w.settings().getInt(keys::gold), 0);
    w.finishTurn();

    // Now the other way round: the free turn is made available again, so a refusal can only come
    // from the bought turn that is animating.
    w.settings().setInt(keys::spin, 1);
    w.settings().setInt(keys::gold, 10);
    w.world.advance(5.0);
    w.wheel->OnGoldSpin();
    const std::string stamp = w.settings().getString(keys::spinTime);
    // The clock moves on a minute so that a newly written stamp would differ from the old one; an
    // equal stamp proves that none was written.
    w.wall().advance(60);
    w.wheel->Spin();  // refused while any turn animates: clicks, hides pictures
    EXPECT_EQ(w.settings().getInt(keys::spin), 1);
    EXPECT_EQ(w.settings().getString(keys::spinTime), stamp);
}

TEST(SpinWheel, CollectingPaysThePrizeOfTheSector) {
    struct Case {
        int code;
        const char* key;
        int amount;
    } cases[] = {{1, "energy", 5}, {2, "gold", 5},   {3, "cash", 200},  {4, "gold", 5},  {5, "gernade", 1},
                 {6, "energy", 5}, {7, "cash", 200}, {8, "gernade", 1}, {0, nullptr, 0}, {9, nullptr, 0}};
    for (const Case& c : cases) {
        WheelScene w;
        // With a single sector the choice can fall on nothing else, so each code is tested without
        // depending on chance. Codes 0 and 9 stand for no prize.
        w.wheel->prize = {c.code};
        w.world.frame();
        // All four balances start at 100, so a payment into the wrong one would show as well.
        for (const char* k : {"energy", "gold", "cash", "gernade"}) w.settings().setInt(k, 100);
        w.wheel->Spin();
        w.finishTurn();
        EXPECT_TRUE(w.reward->activeSelf()) << c.code;  // shown even for a code that pays nothing
        int shownPictures = 0;
        for (Object* p : w.pictures) shownPictures += p->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownPictures, c.key ? 1 : 0) << c.code;
        w.wheel->OnCollect();
        w.world.frames(3);
        w.wheel->OnCollect();  // pressed again while the panel is still up: paid once
        EXPECT_EQ(w.plays("bonus"), 2);
        for (const char* k : {"energy", "gold", "cash", "gernade"})
            EXPECT_EQ(w.settings().getInt(k), 100 + (c.key && std::string(k) == c.key ? c.amount : 0))
                << c.code << " " << k;
        EXPECT_TRUE(w.particles->activeSelf());
        // With the three frames above this is 0.9 seconds after the first collect, and the panel
        // is still up; at 1.1 it has closed.
        w.world.advance(0.85);
        EXPECT_TRUE(w.reward->activeSelf());
        w.world.advance(0.2);
        EXPECT_FALSE(w.particles->activeSelf());
        EXPECT_FALSE(w.reward->activeSelf());
    }
}

TEST(SpinWheel, SectorAngleByWholeNumberDivisionAndAnEmptyWheelIsSafe) {
    WheelScene seven;
    seven.wheel->prize = {1, 2, 3, 4, 5, 6, 7};
    seven.world.frame();
    // 360 / 7 is 51.43, and the division drops the fraction.
    EXPECT_FLOAT_EQ(seven.wheel->anglePerItem, 51.0f);

    WheelScene empty;
    empty.wheel->prize.clear();
    empty.world.frame();
    // With no sector to land on, a free turn must neither start nor be used up, so spin is still 1
    // at the end.
    empty.wheel->Spin();
    empty.settings().setInt(keys::gold, 10);
    empty.wheel->OnGoldSpin();
    empty.wheel->OnCollect();
    EXPECT_FALSE(empty.wheel->spinning);
    EXPECT_EQ(empty.settings().getInt(keys::spin), 1);
}

// The real menu, with every sector paying 200 cash, a profile of 100 gold and no free turn:
// a bought turn shows plainly in gold 90 and cash 200.
struct MenuWheel {
    menu_test::MenuWorld m;
    MenuWheel() { prepare(); }
    explicit MenuWheel(const std::filesystem::path& home) : m(home) { prepare(); }
    void prepare() {
        m.settings().setInt(keys::roze, -1);
        // A used free turn stamped with the present moment keeps the free turn locked for the
        // whole test.
        m.settings().setInt(keys::spin, 0);
        m.world.engine().setCulture(Culture("en_US"));
        m.settings().setString(keys::spinTime,
                               m.world.engine().culture().formatGeneral(m.world.engine().wallClock().now()));
        // Gold is given to a profile that has none recorded. A second run over the same profile
        // keeps its balance, which the restart checks rely on.
        if (!m.settings().hasKey(keys::gold)) m.settings().setInt(keys::gold, 100);
    }
    SpinWheel& wheel() { return m.get<SpinWheel>(); }
    void openWheel() {
        m.click("MainUIController.OnSpinWheel");
        // Code 3 pays 200 cash, so the outcome is the same wherever the wheel stops. Opening the
        // scene again builds another wheel, so the prizes are set on each opening.
        wheel().prize.assign(8, 3);
    }
    int get(const char* key) { return m.settings().getInt(key); }
};

// Whatever ends a bought turn early, its prize is paid exactly once and the wheel's flags
// end with it: the next bought turn is taken at once.
TEST(SpinWheel, ATurnPaidForIsPaidOnceWhateverHappensToThePanel) {
    enum class Ending { Back, SceneSwitch, Kill, LeaveInLockOut };
    struct Case {
        Ending ending;
        const char* name;
    } cases[] = {{Ending::Back, "BACK mid-turn"},
                 {Ending::SceneSwitch, "scene switch mid-turn"},
                 {Ending::Kill, "kill mid-turn, then restart"},
                 {Ending::LeaveInLockOut, "collect, then BACK within the lock-out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own profile directory, so payments from one can't be counted in the
        // next.
        menu_test::TempDir home;
        // Held as an optional so that the menu can be built after the child process has ended, and
        // destroyed before the second run opens the same profile.
        std::optional<MenuWheel> w;
        if (c.ending == Ending::Kill) {
            // The doomed run lives in a child process, since the test must go on after it has
            // died.
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                MenuWheel doomed(home.path());
                doomed.m.open();
                doomed.openWheel();
                doomed.m.click("SpinWheel.OnGoldSpin");
                doomed.m.world.advance(0.5);
                // _exit ends the process without running destructors or exit handlers, so nothing
                // gets saved by an orderly shutdown. Code 0 tells the parent that the turn was
                // paid for and still running; 5 means the case was not set up as intended.
                _exit(doomed.wheel().spinning && doomed.get(keys::gold) == 90 ? 0 : 5);
            }
            int status = 0;
            // The child must be gone before the parent opens the same profile, or both would be
            // using it at once.
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            w.emplace(home.path());
            // The prizes are not set again before the balances are checked, so the 200 cash has to
            // come from what the first run saved about its turn.
            w->m.open();
        } else {
            w.emplace(home.path());
            w->m.open();
            w->openWheel();
            w->m.click("SpinWheel.OnGoldSpin");
            ASSERT_EQ(w->get(keys::gold), 90);
            // A quarter of the two seconds, so the endings that follow interrupt a moving wheel.
            w->m.world.advance(0.5);
            ASSERT_TRUE(w->wheel().spinning);
            switch (c.ending) {
                case Ending::Back:
                    w->m.click("MainUIController.OnCloseSpinWheel");
                    break;
                case Ending::SceneSwitch:
                    w->m.open();
                    break;
                case Ending::LeaveInLockOut:
                    // 0.5 + 2.0 seconds puts the wheel at rest with its prize on offer.
                    w->m.world.advance(2.0);
                    w->m.click("SpinWheel.OnCollect");
                    // The reward panel covers BACK for its second; then 1.3 s of lock-out remain.
                    w->m.world.advance(1.2);
                    // goldSpin at 1 means that the lock-out is still in force when the panel is
                    // left.
                    ASSERT_EQ(w->wheel().goldSpin, 1);
                    w->m.click("MainUIController.OnCloseSpinWheel");
                    break;
                case Ending::Kill:
                    break;
            }
        }
        w->m.world.frame();
        // 100 - 10 gold and one prize of 200 cash. A lost prize would leave the cash at 0, a
        // double payment at 400.
        EXPECT_EQ(w->get(keys::gold), 90);
        EXPECT_EQ(w->get(keys::cash), 200);
        // The record of the owed turn must go once it is paid, or the next start would pay it
        // again.
        EXPECT_FALSE(w->m.settings().hasKey(keys::PendingSpin));
        EXPECT_FALSE(w->wheel().spinning);
        EXPECT_EQ(w->wheel().goldSpin, 0);

        // The panel opens clean and the next bought turn is not refused.
        w->openWheel();
        EXPECT_FALSE(menu_test::MenuWorld::active(w->wheel().rewardPanel));
        EXPECT_FALSE(menu_test::MenuWorld::active(w->wheel().particles));
        w->m.click("SpinWheel.OnGoldSpin");
        // The second turn costs another 10 gold, and collecting it below brings the cash to 400.
        EXPECT_EQ(w->get(keys::gold), 80);
        w->m.world.advance(2.1);
        w->m.click("SpinWheel.OnCollect");
        EXPECT_EQ(w->get(keys::cash), 400);
        // A second run over the same profile pays nothing more.
        w.reset();
        MenuWheel again(home.path());
        again.m.open();
        EXPECT_EQ(again.get(keys::gold), 80);
        EXPECT_EQ(again.get(keys::cash), 400);
    }
}

// A bought turn may start while a free one animates: the newer turn turns the wheel, nothing
// is won until it rests, and then each turn's own prize is offered and paid once, one per
// collect.
TEST(SpinWheel, OverlappingTurnsEachPayTheirOwnPrizeOnce) {
    WheelScene w;
    w.world.frame();
    const char* balances[] = {"energy", "gold", "cash", "gernade"};
    for (const char* k : balances) w.settings().setInt(k, 100);
    std::map<std::string, int> expected;
    for (const char* k : balances) expected[k] = 100;

    w.wheel->Spin();
    // Read before the bought turn starts, because that turn puts its own sector into itemNumber.
    const int freeCode = w.wheel->prize.at(static_cast<std::size_t>(w.wheel->itemNumber));
    w.world.frames(20);
    w.wheel->OnGoldSpin();
    const int boughtCode = w.wheel->prize.at(static_cast<std::size_t>(w.wheel->itemNumber));
    // The price is taken as the turn starts, long before its prize is paid.
    expected["gold"] -= 10;
    EXPECT_EQ(w.wheel->owedTurns(), 2);
    double t = 0.0;
    // The free turn began a third of a second earlier and would have ended inside this loop, at
    // about 1.67 seconds; even then the panel must stay closed.
    while (w.wheel->spinning && t < 5.0) {
        ASSERT_FALSE(w.reward->activeSelf()) << "won while the wheel turns, at " << t;
        w.wheel->OnCollect();  // nothing to collect yet
        w.world.frame();
        t += w.world.frameTime();
    }
    EXPECT_NEAR(t, 2.0, 2.5 * w.world.frameTime()) << "the bought turn lasts its own two seconds";
    for (const char* k : balances) EXPECT_EQ(w.settings().getInt(k), expected[k]) << k;

    // The sector under the pointer first, then the free turn's; each collect pays one.
    for (int code : {boughtCode, freeCode}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(w.reward->activeSelf());
        const SpinWheel::Prize p = w.wheel->prizeFor(code);
        for (Object* picture : w.pictures) EXPECT_EQ(picture->activeSelf(), picture == p.picture.get());
        w.wheel->OnCollect();
        // The second press comes while the same prize is still on show. It must not pay again, nor
        // take the next prize early.
        w.wheel->OnCollect();
        if (p.key) expected[p.key] += p.amount;
        for (const char* k : balances) EXPECT_EQ(w.settings().getInt(k), expected[k]) << k;
        // The panel closes about a second after a collect, so by now the next owed prize, if there
        // is one, is on offer.
        w.world.advance(1.05);
    }
    EXPECT_FALSE(w.reward->activeSelf());
    EXPECT_EQ(w.wheel->owedTurns(), 0);
    // With no turn owed, a collect leaves every balance as it was.
    w.wheel->OnCollect();
    for (const char* k : balances) EXPECT_EQ(w.settings().getInt(k), expected[k]) << k;
}

// A prize saturates at the top of the range instead of wrapping negative.
TEST(SpinWheel, APrizeSaturatesAtTheTopOfTheRange) {
    // 2147483640 + 200 would pass the largest int and stops there; a balance already at the top
    // stays where it is.
    const std::pair<int, int> cases[] = {{0, 200}, {2147483640, INT_MAX}, {INT_MAX, INT_MAX}};
    for (const auto& [before, after] : cases) {
        WheelScene w;
        // One sector with code 3, so the turn is certain to pay 200 cash.
        w.wheel->prize = {3};
        w.world.frame();
        w.settings().setInt(keys::cash, before);
        w.wheel->Spin();
        w.finishTurn();
        w.wheel->OnCollect();
        EXPECT_EQ(w.settings().getInt(keys::cash), after) << before;
    }
}

}  // namespace
