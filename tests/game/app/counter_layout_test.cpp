// Every balance counter keeps its text inside its plate, clear of the plate's icon, "+" and
// neighbours, at the largest values a profile can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "game/app/main_ui_controller.h"
#include "game/arsenal/weapon_controller.h"
#include "game/arsenal/weapon_upgradation.h"
#include "game/battle/battle_hud.h"
#include "game/battle/battle_hud_screen.h"
#include "game/battle/gameplay_control.h"
#include "game/data/profile_keys.h"
#include "game/presentation/fit_text.h"
#include "game/rewards/energy_timer.h"
#include "game/rewards/spin_wheel.h"
#include "tests/game/app/menu_world.h"

namespace {

using engine::ui::RectF;
using engine::ui::Text;

// Every rectangle below is resolved for this one screen size, so they can be compared directly.
constexpr int screenW = 1280, screenH = 720;
// Smaller than this a number stops being readable on a phone.
constexpr float smallestReadable = 12.0f;

// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning x 0 to
// 10 is clear of one that starts at x 10.
bool overlaps(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where the text's ink lies in its box (the box itself for centred text).
RectF inked(const Text& t, const RectF& box) {
    // The width is a conservative estimate, while height and y stay those of the box. For a text
    // 40 wide in a box at x 10 that is 100 wide, the ink starts at 10 by default, at 40 when
    // centred and at 70 when aligned to the end.
    const float w = FitText::conservativeWidth(t.text, t.fontSize);
    RectF r = box;
    r.w = w;
    if (t.horizontal == engine::ui::Align::Center) r.x = box.x + (box.w - w) * 0.5f;
    if (t.horizontal == engine::ui::Align::End) r.x = box.x + box.w - w;
    return r;
}

// The text fits its box, reads at a legible size, and its ink clears every other text and
// button under the same plate (its parent).
void expectFits(const Text* t, const std::string& shown, const std::string& what) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next counter.
    ASSERT_TRUE(t) << what;
    SCOPED_TRACE(what + " showing \"" + t->text + "\"");
    // The full number must be shown, so shortening it to make it fit would fail here.
    EXPECT_EQ(t->text, shown);
    auto box = engine::ui::rectOf(t->object(), screenW, screenH);
    ASSERT_TRUE(box);
    EXPECT_GE(t->fontSize, smallestReadable);
    EXPECT_LE(FitText::conservativeWidth(t->text, t->fontSize), box->w + 0.01f);
    const RectF ink = inked(*t, *box);
    const engine::Object* plate = t->object().parent();
    ASSERT_TRUE(plate);
    // Walks everything under the plate with an explicit stack. Skipping the text itself or an
    // inactive object also skips what lies below it, because children are pushed only after that
    // check. Objects that are neither text nor button are passed over, but their children have
    // been pushed by then and are still examined.
    std::vector<const engine::Object*> todo(plate->children().begin(), plate->children().end());
    while (!todo.empty()) {
        const engine::Object* o = todo.back();
        todo.pop_back();
        if (o == &t->object() || !o->activeSelf()) continue;
        for (auto* c : o->children()) todo.push_back(c);
        const Text* other = o->getComponent<Text>();
        const bool button = o->getComponent<engine::ui::Button>() != nullptr;
        if (!other && !button) continue;
        auto r = engine::ui::rectOf(*o, screenW, screenH);
        ASSERT_TRUE(r);
        // A button blocks its whole rectangle, even if it carries a text as well. A plain text
        // blocks only where its ink lies, so two text boxes may overlap as long as their ink does
        // not.
        const RectF theirs = other && !button ? inked(*other, *r) : *r;
        EXPECT_FALSE(overlaps(ink, theirs)) << "runs into " << o->name();
    }
}

}  // namespace

TEST(CounterLayout, MenuBalancesFitTheirPlatesAtEveryValue) {
    // From a single digit up to the ten digits of the largest signed 32-bit integer.
    for (int value : {0, 99'999, 123'456, 2'147'483'647}) {
        SCOPED_TRACE(value);
        menu_test::MenuWorld m;
        // Marks the profile as already set up; with another value the menu writes its default
        // settings when it opens.
        m.settings().setInt(keys::oncer, -1);
        m.settings().setInt(keys::gold, value);
        m.settings().setInt(keys::cash, value);
        // Energy is the same in every round, so its counters are compared with 125 and not with v.
        m.settings().setInt(keys::energy, 125);
        m.settings().setInt(keys::gernade, value);
        m.settings().setInt(keys::health, value);
        m.settings().setInt(keys::rifleOwned(3), 1);
        m.open();
        m.world.frames(2);
        const std::string v = std::to_string(value);
        auto& timer = m.get<EnergyTimer>();
        expectFits(timer.energyCount.get(), "125", "menu energy");
        expectFits(timer.cashCount.get(), v, "menu cash");
        expectFits(timer.goldCount.get(), v, "menu gold");

        m.click("MainUIController.OnSpinWheel");
        m.world.frames(2);
        auto& wheel = m.get<SpinWheel>();
        expectFits(wheel.cashCount.get(), v, "wheel cash");
        expectFits(wheel.goldCount.get(), v, "wheel gold");
        expectFits(wheel.energyCount.get(), "125", "wheel energy");
        // The wheel is closed before going on, because while it is open menu buttons such as Play
        // cannot be pressed.
        m.click("MainUIController.OnCloseSpinWheel");
        m.world.frames(2);

        m.click("MainUIController.OnShop");
        m.world.frames(2);
        auto& shop = m.get<WeaponController>();
        expectFits(shop.cash.get(), v, "shop cash");
        expectFits(shop.gold.get(), v, "shop gold");
        expectFits(shop.energyCount.get(), "125", "shop energy");
        expectFits(shop.grenadeCount.get(), v, "shop grenades");
        expectFits(shop.healthCount.get(), v, "shop health kits");
        m.click("WeaponController.Rifle3Upgrade");
        m.world.frames(2);
        auto& up = m.get<WeaponUpgradation>();
        expectFits(up.cashCount.get(), v, "upgrade cash");
        expectFits(up.goldCount.get(), v, "upgrade gold");
    }
}

TEST(CounterLayout, BattleKillsAndClockFitSideBySide) {
    // Kills and clock grow together from the shortest to the longest pair, since they share a
    // plate and each can run into the other.
    const std::pair<const char*, const char*> cases[] = {
        {"0 / 0", "0:00"}, {"10 / 21", "10:00"}, {"22 / 22", "10:00"}, {"122 / 122", "1:00:00"}};
    for (const auto& [kills, clock] : cases) {
        engine::testing::World world;
        GameplayControl* gc = nullptr;
        world.loadScene([&](engine::Scene& s) {
            // The controller and HUD logic stay asleep: only the layout is under test.
            engine::Object& logic = s.createObject("Logic");
            logic.setActive(false);
            gc = &logic.addComponent<GameplayControl>();
            BattleHud& hud = logic.addComponent<BattleHud>();
            engine::Object& canvas = s.createObject("Canvas");
            canvas.addComponent<engine::ui::Canvas>();
            canvas.addComponent<engine::ui::Rect>();
            buildBattleHudScreen(s, canvas, *gc, hud, 1);
        });
        // The screen builder has filed the kill text in the controller, which gives the test its
        // way into the layout.
        Text* killText = gc->numberEnemies.get();
        ASSERT_TRUE(killText);
        Text* clockText = nullptr;
        // The clock is found by elimination: among the children of the kill text's parent, it is
        // the text that is neither the kill count nor the "KILLS" caption.
        for (auto* o : killText->object().parent()->children())
            if (auto* t = o->getComponent<Text>(); t && t != killText && t->text != "KILLS") clockText = t;
        ASSERT_TRUE(clockText);
        killText->text = kills;
        clockText->text = clock;
        // No frame runs after the texts change, so the fitting is called by hand. Both are fitted
        // before either is checked, because each check also measures the other text.
        for (Text* t : {killText, clockText}) t->object().getComponent<FitText>()->lateUpdate();
        expectFits(killText, kills, "kills");
        expectFits(clockText, clock, "clock");
    }
}
