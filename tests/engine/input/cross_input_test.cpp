/*
 * Writes device or script state to engine::Input, steps the world and reads the result back
 * through CrossInput. Button, pointer and look delta checks follow a frame step, since presses and
 * releases show up as edges lasting one frame; an axis set with setAxis can be read back without
 * one. Several sources may hold the same button or axis, and the tests pin down how they combine.
 * The touch test at the end uses engine::Input alone and begins the frames itself.
 */
#include "engine/input/cross_input.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace {

using engine::CrossInput;

// The automation runner writes engine::Input between frames; the kit must read the same
// state in the frame that follows.
class CrossInputTest : public ::testing::Test {
protected:
    // The order of these members matters: input refers into world's engine and in is built on
    // input, so world must be constructed first and destroyed last.
    engine::testing::World world;
    engine::Input& input = world.engine().input();
    CrossInput in{input};
    void SetUp() override { world.scene(); }
};

TEST_F(CrossInputTest, AxesCombineHeldValuesWithTheirKeys) {
    struct Case {
        const char* what;
        float scripted;
        std::vector<std::string> keys;
        float horizontal;
    };
    // A right key adds 1 and a left key subtracts 1 from the scripted value, then the sum is
    // clamped: 0.7 + 1 = 1.7 reads as 1, while 0.5 - 1 reads as -0.5.
    const std::vector<Case> cases = {
        {"script alone", 0.4f, {}, 0.4f},
        {"right key", 0.0f, {"D"}, 1.0f},
        {"arrow left", 0.0f, {"Left"}, -1.0f},
        {"opposite keys cancel", 0.0f, {"A", "D"}, 0.0f},
        {"script and key clamp to one", 0.7f, {"Right"}, 1.0f},
        {"script against key", 0.5f, {"A"}, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        input.setAxis("Horizontal", c.scripted);
        for (const auto& k : c.keys) input.setButton(k, true);
        world.frame();
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), c.horizontal);
        // The cases share one fixture, so each must return to rest before the next, or a held key
        // would leak into its sum.
        for (const auto& k : c.keys) input.setButton(k, false);
        input.setAxis("Horizontal", 0.0f);
        world.frame();
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
    }
}

TEST_F(CrossInputTest, KeyDownHoldsForOneFrameOnlyAndUpFollowsRelease) {
    input.setButton("J", true);
    world.frame();
    EXPECT_TRUE(in.getKeyDown("J"));
    EXPECT_TRUE(in.getKey("J"));
    world.frame();
    EXPECT_FALSE(in.getKeyDown("J"));
    EXPECT_TRUE(in.getKey("J"));
    input.setButton("J", false);
    world.frame();
    EXPECT_TRUE(in.getKeyUp("J"));
    EXPECT_FALSE(in.getKey("J"));
    world.frame();
    EXPECT_FALSE(in.getKeyUp("J"));
}

TEST_F(CrossInputTest, TapAndAPressReleasedBeforeTheFrameBothLastExactlyOneFrame) {
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "down and up between frames");
        if (tap) {
            input.tapButton("Fire1");
        } else {
            input.setButton("Fire1", true);
            // No frame has seen the press yet. It must still show for one full frame, with the
            // release put off to the frame after.
            input.setButton("Fire1", false);
        }
        world.frame();
        EXPECT_TRUE(in.getButtonDown("Fire1"));
        EXPECT_TRUE(in.getButton("Fire1"));
        world.frame();
        EXPECT_TRUE(in.getButtonUp("Fire1"));
        EXPECT_FALSE(in.getButton("Fire1"));
        world.frame();
        EXPECT_FALSE(in.getButtonUp("Fire1"));
    }
}

TEST_F(CrossInputTest, ButtonEdgesFollowTheCombinedStateOfDeviceAndKey) {
    input.setButtonFrom("mouse", "Fire1", true);
    world.frame();
    EXPECT_TRUE(in.getButtonDown("Fire1"));
    input.setButton("LeftCtrl", true);  // the key joins while the mouse holds: no new press
    world.frame();
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButtonDown("Fire1"));
    input.setButtonFrom("mouse", "Fire1", false);  // still held by the key
    world.frame();
    EXPECT_TRUE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButtonUp("Fire1"));
    // The last holder lets go here, so only now does the combined state fall and give an up edge.
    input.setButton("LeftCtrl", false);
    world.frame();
    EXPECT_TRUE(in.getButtonUp("Fire1"));
}

TEST_F(CrossInputTest, OneSourceLettingGoKeepsWhatAnotherHolds) {
    input.setAxis("Vertical", 1.0f);  // a script holds forward
    // Sources of one axis are not summed, which would give 0.7; the value with the larger
    // magnitude is read.
    input.setAxisFrom("gamepad", "Vertical", -0.3f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);  // the stronger one wins
    input.setAxisFrom("gamepad", "Vertical", 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1.0f);

    input.setButtonFrom("mouse", "Fire1", true);
    // A button set without a source name is held separately from the mouse, so releasing the mouse
    // leaves it down.
    input.setButton("Fire1", true);
    world.frame();
    input.releaseSource("mouse");
    world.frame();
    EXPECT_TRUE(in.getButton("Fire1"));
}

TEST_F(CrossInputTest, LookDeltasLastOneFrameWhileAHeldLookAxisStays) {
    input.addAxisDelta("Mouse X", 3.0f);
    // Deltas written before the same frame add up: 3 + 2 reads as 5.
    input.addAxisDelta("Mouse X", 2.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);  // not before the frame they belong to
    world.frame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 5.0f);
    world.frame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);

    input.setAxis("Mouse Y", 2.5f);  // "axis Mouse Y 2.5" keeps turning, unclamped
    world.frames(3);
    EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 2.5f);
}

TEST_F(CrossInputTest, PointerPositionAndPrimaryReleaseForOneFrame) {
    input.setPointer({0.25f, 0.75f});
    input.setPointerHeld(true);
    world.frame();
    EXPECT_EQ(in.pointerPosition(), engine::Vec2(0.25f, 0.75f));
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FALSE(in.pointerReleased());
    input.setPointerHeld(false);
    world.frame();
    EXPECT_TRUE(in.pointerReleased());
    world.frame();
    EXPECT_FALSE(in.pointerReleased());

    // A click quicker than a frame is still a press and a release.
    input.setPointerHeld(true);
    // As with a quick button press, the two edges are spread over two frames.
    input.setPointerHeld(false);
    world.frame();
    EXPECT_TRUE(in.pointerDown());
    world.frame();
    EXPECT_TRUE(in.pointerReleased());
}

TEST_F(CrossInputTest, CursorSwitchesReachTheEngineInput) {
    in.setCursorLocked(true);
    in.setCursorVisible(false);
    EXPECT_TRUE(input.cursorLocked());
    EXPECT_FALSE(input.cursorVisible());
}

TEST_F(CrossInputTest, NonFiniteAxisValuesReadAsRest) {
    // NaN fails every comparison, so an ordinary clamp could pass it on to movement code.
    input.setAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
}

// Fingers: one phase change per frame, so a quick tap begins and ends in two frames.
TEST(InputTouches, QuickTapBeginsThenEndsAndCancelEndsEveryFinger) {
    engine::Input input;
    input.touchDown(7, {0.2f, 0.2f});
    input.touchMoved(7, {0.3f, 0.2f});
    // All three events arrive before the first frame, yet Began is reported first, Ended next, and
    // then the finger is gone.
    input.touchUp(7, {0.3f, 0.2f});
    input.beginFrame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Began);
    input.beginFrame();
    ASSERT_NE(input.findTouch(7), nullptr);
    EXPECT_EQ(input.findTouch(7)->phase, engine::TouchPhase::Ended);
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());

    input.touchDown(1, {0.1f, 0.1f});
    input.beginFrame();
    input.touchMoved(1, {0.15f, 0.1f});
    // Phases are kept per finger: the first moves by 0.15 - 0.1 = 0.05 in the frame where the
    // second begins.
    input.touchDown(2, {0.9f, 0.9f});
    input.beginFrame();
    EXPECT_EQ(input.findTouch(1)->phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(input.findTouch(1)->delta.x, 0.05f, 1e-6f);
    EXPECT_EQ(input.findTouch(2)->phase, engine::TouchPhase::Began);
    // Cancelled fingers stay listed for one frame so that readers can see the phase, then they are
    // dropped.
    input.cancelTouches();
    input.beginFrame();
    EXPECT_EQ(input.findTouch(1)->phase, engine::TouchPhase::Canceled);
    EXPECT_EQ(input.findTouch(2)->phase, engine::TouchPhase::Canceled);
    input.beginFrame();
    EXPECT_TRUE(input.touches().empty());
}

}  // namespace
