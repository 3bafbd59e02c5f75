/*
 * Runs automation scripts against a small live scene and checks both their effects and their error
 * text. A script acts on a panel component through the names it describes and the button bound to
 * its handler, while the runner advances the world through a frame callback and writes its
 * complaints to a string stream. Header parsing is tested apart, since it needs only a stream and
 * no world.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/automation/script_runner.h"
#include "engine/testing/world.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {
struct Panel : Component {
    ObjectRef panel;
    std::vector<ObjectRef> images;
    int clicks = 0;
    float sens = 0.0f;
    // One click leaves three traces that a script can check: the panel becomes active, the count
    // rises, and the setting "opened" takes the new count.
    void OnOpen() {
        ++clicks;
        if (auto* p = panel.get()) p->setActive(true);
        settings().setInt("opened", clicks);
    }
    // Scripts reach these as Panel.panel, Panel.images[0] and Panel.clicks.
    void describe(Describer& d) override {
        d.field(ENGINE_NAMED(panel)).field(ENGINE_NAMED(images)).field(ENGINE_NAMED(clicks));
    }
};

struct Fixture {
    engine::testing::World world;
    std::ostringstream out;
    // Members are initialised in the order they are declared, so the world and the stream must
    // stay above the runner that is built from them.
    automation::ScriptRunner runner{world.engine(), world.ui(), world.frameTime(), [this] { world.frame(); },
                                    out};
    Fixture() {
        world.loadScene([](Scene& s) {
            Object& canvas = s.createObject("Canvas");
            canvas.addComponent<ui::Canvas>();
            auto& p = canvas.addComponent<Panel>();
            Object& button = s.createObject("Open", &canvas);
            button.addComponent<ui::Rect>().place({0.5f, 0.5f}, {0, 0}, {100, 40});
            button.addComponent<ui::Image>();
            button.addComponent<ui::Button>().bind(p, ENGINE_HANDLER(Panel, OnOpen));
            Object& panel = s.createObject("Settings", &canvas);
            // Starts hidden, so that the first expectation sees false and only the click can turn
            // it true.
            panel.setActive(false);
            Object& title = s.createObject("Title", &canvas);
            title.addComponent<ui::Text>().text = "Hello there";
            p.panel = &panel;
            // Just two entries: index 0 is the title with its text, and index 5 in the failing
            // scripts is out of range.
            p.images = {&title, &panel};
        });
    }
    // The name given here is the prefix of each error message, as in "t.script:2:".
    bool run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in, "t.script");
    }
};
}  // namespace

TEST(Script, ActsAndChecksThroughTheLiveScene) {
    Fixture f;
    EXPECT_TRUE(
        f.run("# comment line\n"
              "expect active Panel.panel false\n"
              "click Panel.OnOpen\n"
              "expect active Panel.panel true\n"
              "expect active Panel.images[0] true\n"
              "expect text Panel.images[0] \"Hello there\"\n"
              "expect field Panel.clicks 1\n"
              "expect setting opened 1\n"
              "expect setting never 0\n"
              "set gold int 200\n"
              "set name string two words\n"
              "expect setting gold 200\n"
              "expect setting name two words\n"
              "wait 0.5\n"
              "frames 3\n"
              "expect scene 0\n"
              "expect timescale 1\n"))
        << f.out.str();
    // With a step of 1/60 s, "wait 0.5" runs 30 frames and "frames 3" adds three. The total of 33
    // therefore also shows that clicks, sets and expectations advance no frame of their own.
    EXPECT_EQ(f.world.engine().clock().frameCount(), 33u);
}

TEST(Script, BadLinesFailWithTheirLineNumberAndAReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\nexpect field Panel.clicks 2\n", "t.script:2: Panel.clicks: expected 2, got 0"},
        {"click Nobody.OnClick\n", "t.script:1: no visible control is bound to Nobody.OnClick"},
        {"wait soon\n", "t.script:1: wait needs 0 to 3600 seconds, not 'soon'"},
        {"expect field Panel.images[5] x\n", "t.script:1: Panel.images[5] is out of range"},
        {"jump now\n", "t.script:1: unknown command 'jump'"},
        {"autoplay on\n", "t.script:1: autoplay is not available in this build"},
        {"expect text Panel.images[0] \"Hello\n", "t.script:1: unterminated quoted text"},
        {"set gold int 12abc\n", "t.script:1: '12abc' is not a 32-bit integer"},
        // Numbers out of any sensible range: they ran nothing and passed, or ran for days,
        // or were cast to float where that is undefined.
        {"wait 1e20\n", "t.script:1: wait needs 0 to 3600 seconds, not '1e20'"},
        {"wait 1e6\n", "t.script:1: wait needs 0 to 3600 seconds"},
        {"frames 9223372036854775807\n", "t.script:1: frames needs a whole number from 0 to 216000"},
        {"axis Horizontal 1e39\n", "t.script:1: axis value must be a number"},
        {"set MouseSensitivity float -1e300\n", "t.script:1: '-1e300' is not a 32-bit float"},
    };
    // A new fixture for each case keeps the output and scene state of one failure out of the next.
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_FALSE(f.run(c.script)) << c.script;
        EXPECT_NE(f.out.str().find(c.message), std::string::npos) << f.out.str();
    }
}

// The plain comment and the blank line do not end the header, but the "wait" command does, so the
// "late" key and the second "args" line after it are ignored.
TEST(Script, HeaderLinesSetUpTheRunAndOnlyTheLeadingBlockCounts) {
    std::istringstream script(
        "# args: --scene Menu --locale en_US\n"
        "# A comment between the header lines.\n"
        "\n"
        "# profile: gold int 50\n"
        "# profile: spinTime string \"12/23/2026 10:00:00 AM\"\n"
        "wait 0.1\n"
        "# profile: late int 1\n"
        "# args: --scene Battle\n");
    std::string error;
    auto h = automation::ScriptRunner::readHeader(script, "s.script", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(h.args, (std::vector<std::string>{"--scene", "Menu", "--locale", "en_US"}));
    ASSERT_EQ(h.profile.size(), 2u);
    // Lines are counted from 1 with comments and blanks included: args, comment, blank, then this
    // one.
    EXPECT_EQ(h.profile[0].line, 4);
    EXPECT_EQ(h.profile[0].key, "gold");
    EXPECT_EQ(h.profile[0].kind, "int");
    EXPECT_EQ(h.profile[0].value, "50");
    EXPECT_EQ(h.profile[1].value, "12/23/2026 10:00:00 AM");

    const std::pair<const char*, const char*> bad[] = {
        {"# profile: gold int\n", "s.script:1: usage: # profile: KEY"},
        {"# comment\n# profile: a int 1 2\n", "s.script:2: usage"},
        {"# args: --scene \"Menu\n", "s.script:1: unterminated"},
    };
    for (const auto& [text, message] : bad) {
        std::istringstream in(text);
        std::string why;
        auto none = automation::ScriptRunner::readHeader(in, "s.script", &why);
        // Searching backwards from position 0 can match only at the start, so the reason must
        // begin with the message.
        EXPECT_EQ(why.rfind(message, 0), 0u) << text << " -> " << why;
        EXPECT_TRUE(none.args.empty() && none.profile.empty());
    }
}
