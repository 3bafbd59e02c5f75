#include "game/rewards/free_spin_look.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/ui/style.h"
#include "game/data/profile_keys.h"
#include "game/rewards/spin_wheel.h"
#include "tests/game/app/menu_world.h"

using ridgeline::FreeSpinLook;
using ridgeline::SpinWheel;
namespace keys = ridgeline::keys;

namespace {

// The real menu's wheel, opened on a new install: the first turn is free.
struct FreeSpin {
    menu_test::MenuWorld m;
    FreeSpin() {
        m.world.engine().setCulture(engine::Culture("en_US"));
        m.world.engine().wallClock().set(*engine::Culture::parseIso("2026-12-23T10:00:00"));
        m.open();
        m.click("MainUIController.OnSpinWheel");
    }
    FreeSpinLook& look() { return m.get<FreeSpinLook>(); }
    SpinWheel& wheel() { return m.get<SpinWheel>(); }
    std::string label() { return look().label->text; }
    bool looksLit() {
        return look().button->colors.normal != engine::ui::style::theme(m.world.scene()).disabled;
    }
    void wait(double seconds) {
        m.world.engine().wallClock().advance(seconds);
        m.world.frame();
    }
};

}  // namespace

// The button is lit exactly while the wheel would give a free turn, and through the rest it
// shows the same countdown as the card, moving with the wall clock.
TEST(FreeSpinLook, FollowsTheRestFrameByFrame) {
    FreeSpin f;
    EXPECT_FALSE(f.look().resting());
    EXPECT_TRUE(f.looksLit());
    EXPECT_EQ(f.label(), "FREE SPIN");

    f.m.click("SpinWheel.Spin");
    ASSERT_TRUE(f.wheel().spinning);
    EXPECT_TRUE(f.look().resting()) << "no second free turn while one turns";
    EXPECT_FALSE(f.looksLit());
    f.m.world.advance(2.1);
    ASSERT_FALSE(f.wheel().spinning);
    f.m.click("SpinWheel.OnCollect");

    const struct {
        double after;  // seconds of wall clock since the previous row
        bool resting;
        const char* label;
    } rows[] = {{1.0, true, "FREE IN 11:59:5"},  // the turn's own seconds have passed too
                {6 * 3600.0, true, "FREE IN 05:59:5"},
                {0.0, true, "FREE IN 05:59:5"},
                {6 * 3600.0, false, "FREE SPIN"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        f.wait(row.after);
        EXPECT_EQ(f.look().resting(), row.resting);
        EXPECT_EQ(f.looksLit(), !row.resting);
        EXPECT_EQ(f.label().rfind(row.label, 0), 0u) << f.label();
        if (row.resting) {
            EXPECT_EQ(f.label(), "FREE IN " + f.wheel().time->text);
        }
    }
    EXPECT_EQ(f.m.settings().getInt(keys::spin), 1);
}

// Resting is a look only: a press still reaches the wheel, which clicks and turns nothing.
TEST(FreeSpinLook, APressWhileRestingStillClicksAndTurnsNothing) {
    FreeSpin f;
    f.m.click("SpinWheel.Spin");
    f.m.world.advance(2.1);
    f.m.click("SpinWheel.OnCollect");
    f.m.world.advance(1.1);
    ASSERT_TRUE(f.look().resting());
    const int clicks = f.m.clicks();
    const std::string stamp = f.m.settings().getString(keys::spinTime);
    f.m.click("SpinWheel.Spin");
    EXPECT_EQ(f.m.clicks(), clicks + 1);
    EXPECT_FALSE(f.wheel().spinning);
    EXPECT_EQ(f.m.settings().getString(keys::spinTime), stamp);
    EXPECT_TRUE(f.look().resting());
}
