/*
 * Follows the typing of one text from the untouched label to the finished word.
 */
#include "game/presentation/text_array1.h"

#include <gtest/gtest.h>

#include "tests/game/support/typing_scene.h"

using ridgeline::TextArray1;
using ridgeline::support::TypingScene;

TEST(TextArray1, TypesItsOwnTextOnce) {
    TypingScene<TextArray1> s(1.0 / 60.0, "READY");
    s.world.frames(2);
    EXPECT_EQ(s.label->text, "READY");  // until the 0.1 s schedule runs
    // Eight frames are about 0.13 s, so typing has begun but is not finished.
    s.world.frames(6);
    EXPECT_EQ(s.label->text.substr(0, 1), "R");
    EXPECT_LT(s.label->text.size(), 5u);
    s.world.advance(3.0);
    EXPECT_EQ(s.label->text, "READY");
    EXPECT_EQ(s.typewriter->message, "READY");
}
