#include "game/presentation/text_array.h"

#include <gtest/gtest.h>

#include "tests/game/support/typing_scene.h"

using namespace engine;
using ridgeline::TextArray;
using ridgeline::support::TypingScene;

TEST(TextArray, SpinTipTakesTwoFramesPerLetterAndMovesOnOnlyWhenTyped) {
    TypingScene<TextArray> s;
    s.typewriter->i = 2;
    ASSERT_GT(s.framesUntilTyping(), 0);
    EXPECT_EQ(s.label->text, "S");
    EXPECT_EQ(s.typewriter->letterPause, -1.0f);
    // "Spin every 12 hour" has 18 letters: the last arrives 34 frames after the first.
    s.world.frames(33);
    EXPECT_EQ(s.label->text, "Spin every 12 hou");
    s.world.frame();
    EXPECT_EQ(s.label->text, "Spin every 12 hour");
    s.world.frame();
    EXPECT_EQ(s.typewriter->i, 2);
    s.world.frame();
    EXPECT_EQ(s.typewriter->i, 3);
    // Three seconds (180 frames) after the first tip, the next starts from an empty label.
    s.world.frames(180 - 37 - 1);
    EXPECT_EQ(s.label->text, "Spin every 12 hour");
    int extra = 0;
    while (s.label->text.size() > 2 && extra < 400) {
        s.world.frame();
        ++extra;
    }
    EXPECT_NEAR(extra, 2, 1);  // within a frame of rounding of the game clock
    EXPECT_EQ(s.label->text.substr(0, 1), "G");
    EXPECT_LE(s.label->text.size(), 2u);
    EXPECT_EQ(s.typewriter->message, "Get Daily Bonus");
}

TEST(TextArray, SlowFramesLetTwoTipsTypeIntoTheSameLabel) {
    // Ten frames a second: "Upgrade your Weapons" needs 40 frames, longer than the 3 s cycle.
    TypingScene<TextArray> s(0.1);
    ASSERT_GT(s.framesUntilTyping(), 0);
    s.world.frames(31);  // the next t1 clears the label while the first is still typing
    // Nothing was typed to its end, so the same tip starts again, and both routines append.
    const std::string mixed = s.label->text;
    const std::string tip = "Upgrade your Weapons";
    EXPECT_EQ(mixed.substr(0, 1), "U") << mixed;
    EXPECT_NE(tip.rfind(mixed, 0), 0u) << mixed;
    EXPECT_EQ(s.typewriter->i, 0);
    s.world.frames(12);
    EXPECT_EQ(s.typewriter->i, 1);
}

TEST(TextArray, TypesWholeUtf8CharactersAndKeepsStrayBytes) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Größe", {"G", "Gr", "Grö", "Größ", "Größe"}},
        {"✓ 🎯", {"✓", "✓ ", "✓ 🎯"}},
        // A stray continuation byte, and a character cut short at the end, each stand alone.
        {"a\x80z\xe2\x9c", {"a", "a\x80", "a\x80z", "a\x80z\xe2", "a\x80z\xe2\x9c"}},
    };
    for (const auto& [tip, steps] : cases) {
        TypingScene<TextArray> s;
        s.world.frame();  // start() fills the tips; type ours instead
        s.typewriter->text = {tip, tip, tip, tip};
        ASSERT_GT(s.framesUntilTyping(), 0);
        // Two frames per character at the loading screen's pause.
        for (std::size_t k = 0; k < steps.size(); ++k) {
            EXPECT_EQ(s.label->text, steps[k]) << tip << " step " << k;
            s.world.frames(2);
        }
        EXPECT_EQ(s.label->text, tip);
    }
}
