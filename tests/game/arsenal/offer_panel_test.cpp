/*
 * These tests put an offer panel with two offers into a small scene and press its buttons by
 * handler name. One offer leaves the screen when taken and the other stays and redraws its own
 * label, and counters in the fixture record the callbacks. Opening the panel or clicking in it
 * also runs one frame, so the checks see the state after the scene has updated.
 */
#include "game/arsenal/offer_panel.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/testing/world.h"

using ridgeline::Offer;
using ridgeline::OfferPanel;

namespace {

// Looks at the parents too, so an object under a hidden parent counts as hidden, as does a null
// reference.
bool shown(const engine::ObjectRef& o) {
    return o && o->activeInHierarchy();
}

// A screen with an offer panel over it, and a main menu behind both.
struct Panel {
    engine::testing::World world;
    OfferPanel* panel = nullptr;
    engine::ObjectRef screen, menu;
    int taken = 0, stays = 0, refreshed = 0;

    // The callbacks below capture this, so a Panel must stay at the address where it was built.
    Panel() {
        engine::log().setEcho(false);
        world.loadScene([this](engine::Scene& s) {
            engine::Object& canvas = s.createObject("Canvas");
            canvas.addComponent<engine::ui::Canvas>();
            screen = &s.createObject("Screen", &canvas);
            menu = &s.createObject("Menu", &canvas);
            // The menu starts hidden, so seeing it later proves that the leaving offer brought it
            // back.
            menu->setActive(false);
            std::vector<Offer> offers;
            offers.push_back({.text = "Win the next mission",
                              .label = "GO",
                              .handler = "OfferPanel.OnGo",
                              .take = [this] { ++taken; },
                              .leaves = true});
            // This offer does not set leaves, so taking it keeps the panel open. Its refresh
            // writes the call count into the label, which lets a test tell that the latest redraw
            // reached the row.
            offers.push_back({.text = "Free bonus",
                              .label = "CLAIM",
                              .handler = "OfferPanel.OnClaim",
                              .take = [this] { ++stays; },
                              .refresh =
                                  [this](ridgeline::OfferRow& row) {
                                      ++refreshed;
                                      row.label->text = "0:" + std::to_string(refreshed);
                                  }});
            panel = &ridgeline::buildOfferPanel(
                s, canvas, {"GoldPanel", "NOT ENOUGH GOLD", "You need more gold."}, std::move(offers));
            // Taking an offer that leaves hides what is in leaveFrom and shows what is in leaveTo.
            panel->leaveFrom = {screen};
            panel->leaveTo = {menu};
        });
        world.frame();
    }
    void open() {
        panel->object().setActive(true);
        world.frame();
    }
    void click(const std::string& handler) {
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        std::string why;
        ASSERT_TRUE(world.click(handler, &why)) << handler << ": " << why;
        world.frame();
    }
};

}  // namespace

TEST(OfferPanel, EachOfferIsARowWithItsButton) {
    Panel p;
    ASSERT_EQ(p.panel->rows.size(), 2u);
    EXPECT_EQ(p.panel->rows[0].text->text, "Win the next mission");
    EXPECT_EQ(p.panel->rows[0].label->text, "GO");
    EXPECT_EQ(p.panel->title->text, "NOT ENOUGH GOLD");
    EXPECT_EQ(p.refreshed, 0) << "rows are redrawn only while the panel shows";
    p.open();
    // At least one is enough: the label is compared with the running count, so extra redraws do no
    // harm.
    EXPECT_GE(p.refreshed, 1);
    EXPECT_EQ(p.panel->rows[1].label->text, "0:" + std::to_string(p.refreshed));

    // An offer that stays leaves everything where it is.
    p.click("OfferPanel.OnClaim");
    EXPECT_EQ(p.stays, 1);
    EXPECT_TRUE(shown(&p.panel->object()));
    p.click("OfferPanel.OnClose");
    EXPECT_FALSE(shown(&p.panel->object()));
    EXPECT_TRUE(shown(p.screen));
}

TEST(OfferPanel, AnOfferThatLeavesClosesTheScreensAndBringsTheMenuBack) {
    Panel p;
    p.open();
    p.click("OfferPanel.OnGo");
    EXPECT_EQ(p.taken, 1);
    EXPECT_FALSE(shown(&p.panel->object()));
    EXPECT_FALSE(shown(p.screen));
    EXPECT_TRUE(shown(p.menu));
    // The valid indexes are 0 and 1; any other must be ignored without running a callback.
    p.panel->take(7);  // no such offer
    EXPECT_EQ(p.taken, 1);
}
