#include "game/rewards/spin_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "game/data/profile_keys.h"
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

    explicit WheelScene(bool newInstall = false) {
        if (!newInstall) settings().setInt(keys::roze, -1);
        world.loadScene([this](Scene& s) { build(s); });
    }
    void build(Scene& s) {
        addCamera(s);
        Object& o = s.createObject("Wheel");
        wheel = &o.addComponent<SpinWheel>();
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
    EXPECT_FLOAT_EQ(w.wheel->anglePerItem, 45.0f);

    // Once set up, a used free turn stays used across restarts.
    WheelScene again;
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
    EXPECT_EQ(w.shown(), "11:59:58");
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
        w.world.frames(30);
        EXPECT_EQ(w.settings().getInt(keys::spin), 1) << stamp;
        EXPECT_EQ(w.shown(), "00:00:00");
        EXPECT_EQ(rewards_test::RewardsWorld::warnings(), 1) << stamp;
        w.wheel->Spin();  // the next free turn writes a fresh stamp
        EXPECT_EQ(w.settings().getString(keys::spinTime), "12/23/2026 10:00:00 AM");
    }
    // A stamp in the future (the clock went back): the wait restarts from now.
    WheelScene w;
    w.settings().setInt(keys::spin, 0);
    w.settings().setString(keys::spinTime, w.stampAgo(-5 * 3600));
    w.world.frame();
    EXPECT_EQ(w.shown(), "11:59:59");
    EXPECT_EQ(w.settings().getString(keys::spinTime), "12/23/2026 10:00:00 AM");
    EXPECT_EQ(w.settings().getInt(keys::spin), 0);
}

TEST(SpinWheel, ATurnTakesTwoSecondsAndRestsOnTheChosenSector) {
    WheelScene w;
    w.world.frame();
    float previous = w.wheel->wheelAngle();
    for (int turn = 0; turn < 6; ++turn) {
        w.settings().setInt(keys::gold, 10);
        w.wheel->goldSpin = 0;
        w.wheel->OnGoldSpin();
        ASSERT_TRUE(w.wheel->spinning);
        const int chosen = w.wheel->itemNumber;
        // Travel measured frame by frame: one circle plus the sectors between the two rests.
        float travelled = 0.0f, last = previous;
        double t = 0.0;
        while (w.wheel->spinning && t < 5.0) {
            w.world.frame();
            t += w.world.frameTime();
            float now = w.wheel->wheelAngle(), step = now - last;
            if (step < -180.0f) step += 360.0f;
            if (step > 180.0f) step -= 360.0f;
            travelled += step;
            last = now;
        }
        EXPECT_NEAR(t, 2.0, 2.5 * w.world.frameTime()) << turn;
        EXPECT_NEAR(w.wheel->wheelAngle(), std::fmod(45.0f * chosen, 360.0f), 0.01f) << turn;
        const float expected = 360.0f + 45.0f * chosen - previous;
        EXPECT_NEAR(travelled, expected, 0.05f) << turn;
        EXPECT_GE(travelled, 45.0f - 0.05f);
        EXPECT_LE(travelled, 675.0f + 0.05f);
        previous = w.wheel->wheelAngle();
        // The reward panel shows the sector's picture and no other.
        EXPECT_TRUE(w.reward->activeSelf());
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
    w.world.frames(20);
    w.settings().setInt(keys::gold, 10);
    w.wheel->OnGoldSpin();  // only the lock-out is consulted
    EXPECT_EQ(w.settings().getInt(keys::gold), 0);
    w.finishTurn();

    w.settings().setInt(keys::spin, 1);
    w.settings().setInt(keys::gold, 10);
    w.world.advance(5.0);
    w.wheel->OnGoldSpin();
    const std::string stamp = w.settings().getString(keys::spinTime);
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
        w.wheel->prize = {c.code};
        w.world.frame();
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
    EXPECT_FLOAT_EQ(seven.wheel->anglePerItem, 51.0f);

    WheelScene empty;
    empty.wheel->prize.clear();
    empty.world.frame();
    empty.wheel->Spin();
    empty.settings().setInt(keys::gold, 10);
    empty.wheel->OnGoldSpin();
    empty.wheel->OnCollect();
    EXPECT_FALSE(empty.wheel->spinning);
    EXPECT_EQ(empty.settings().getInt(keys::spin), 1);
}

}  // namespace
