/*
 * Feeds SDL events to SdlInput and checks what the engine's input reports once a frame has run.
 * The order is the same throughout the fixture's tests: pass events to handle, call frame, then
 * assert, because presses, releases and mouse axes last for one frame only. Most events are built
 * by the small helpers below, while the gamepad test takes them from SDL's own queue through a
 * virtual joystick. Key naming is checked on its own, without a World.
 */
#include "engine/window/sdl_input.h"

#include <gtest/gtest.h>

#include "engine/testing/world.h"

namespace {

using engine::SdlInput;

// Carries a scancode, which is what keyName takes, and no keycode. The repeat flag marks the
// events SDL sends while a key stays down.
SDL_Event key(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Position is in window pixels. The which field tells a real mouse from SDL_TOUCH_MOUSEID, the id
// SDL gives to mouse events it makes out of touches.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// Position and relative motion are set separately: the pointer follows x and y, while the look
// axes follow dx and dy.
SDL_Event mouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}
// Unlike mouse positions, x and y are fractions of the window from 0 to 1. The touch device is the
// same for every finger, so only the id tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// No window: the headless display's 1280x720 stands in for the window size.
class SdlInputTest : public ::testing::Test {
protected:
    // Must stay the first member: input and sdl are initialised from it, and members are
    // initialised in the order of their declaration.
    engine::testing::World world;
    engine::Input& input = world.engine().input();
    SdlInput sdl{world.engine()};
    void SetUp() override { world.scene(); }
    // beginFrame runs before the engine's frame so that the events handled so far count in it. It
    // is given the frame length because stick look is a speed, not a distance.
    void frame() {
        sdl.beginFrame(world.frameTime());
        world.frame();
    }
};

TEST(SdlInputKeys, NamesFollowTheKeysPlaceOnTheKeyboard) {
    // The back key shares the name Escape, and an unknown key gets an empty name. Both 1 and 0 are
    // listed because SDL orders the digit scancodes from 1 to 9 with 0 last, so a digit's name
    // cannot be had by counting up from 0.
    const std::pair<SDL_Scancode, const char*> cases[] = {
        {SDL_SCANCODE_W, "W"},           {SDL_SCANCODE_J, "J"},
        {SDL_SCANCODE_SPACE, "Space"},   {SDL_SCANCODE_LSHIFT, "LeftShift"},
        {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_AC_BACK, "Escape"},
        {SDL_SCANCODE_1, "1"},           {SDL_SCANCODE_9, "9"},
        {SDL_SCANCODE_0, "0"},           {SDL_SCANCODE_UP, "Up"},
        {SDL_SCANCODE_LEFT, "Left"},     {SDL_SCANCODE_F12, "F12"},
        {SDL_SCANCODE_UNKNOWN, ""},
    };
    for (auto [sc, name] : cases) EXPECT_EQ(SdlInput::keyName(sc), name) << "scancode " << sc;
}

TEST_F(SdlInputTest, KeyboardAndMouseUseIsReportedForTheFrame) {
    frame();
    EXPECT_FALSE(input.keyboardMouseUsed());
    sdl.handle(key(SDL_SCANCODE_W, true));
    frame();
    EXPECT_TRUE(input.keyboardMouseUsed());
    // No key-up was sent for W, so the flag has to follow new events and not keys that are still
    // held.
    frame();
    EXPECT_FALSE(input.keyboardMouseUsed());
    sdl.handle(mouseMotion(640, 180, 10, -5));
    frame();
    EXPECT_TRUE(input.keyboardMouseUsed());
}

TEST_F(SdlInputTest, KeysHoldUntilReleasedAndRepeatsAreNoNewPress) {
    sdl.handle(key(SDL_SCANCODE_R, true));
    frame();
    EXPECT_TRUE(input.buttonDown("R"));
    sdl.handle(key(SDL_SCANCODE_R, true, true));
    frame();
    EXPECT_TRUE(input.button("R"));
    EXPECT_FALSE(input.buttonDown("R"));
    sdl.handle(key(SDL_SCANCODE_R, false));
    frame();
    EXPECT_TRUE(input.buttonUp("R"));
}

TEST_F(SdlInputTest, MouseMovesThePointerLooksAndFires) {
    // Both motions fall into one frame: (10 + 10) * 0.1 = 2.0 sideways, and -(-5 + 0) * 0.1 = 0.5
    // upward, since SDL's y grows downward. The pointer is the position over the window size: 640
    // / 1280 = 0.5 and 180 / 720 = 0.25.
    sdl.handle(mouseMotion(640, 180, 10, -5));
    sdl.handle(mouseMotion(640, 180, 10, 0));
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 2.0f);  // 0.1 per pixel, summed over the frame
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), 0.5f);  // moving up looks up
    EXPECT_EQ(input.pointer(), engine::Vec2(0.5f, 0.25f));
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);

    sdl.handle(mouseButton(SDL_BUTTON_LEFT, true, 320, 360));
    sdl.handle(mouseButton(SDL_BUTTON_RIGHT, true, 320, 360));
    frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointer(), engine::Vec2(0.25f, 0.5f));
    EXPECT_TRUE(input.buttonDown("Fire1"));
    EXPECT_TRUE(input.button("Mouse0"));
    EXPECT_TRUE(input.button("Fire2"));
    // Only the left button is let go, so Fire2 has to stay held while Fire1 ends.
    sdl.handle(mouseButton(SDL_BUTTON_LEFT, false, 320, 360));
    frame();
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.button("Fire1"));
    EXPECT_TRUE(input.button("Fire2"));
}

TEST_F(SdlInputTest, FingersBecomeTouchesAndTheFirstDrivesThePointer) {
    // SDL's mouse copy of a finger must not fire the gun.
    sdl.handle(mouseButton(SDL_BUTTON_LEFT, true, 100, 100, SDL_TOUCH_MOUSEID));
    sdl.handle(finger(SDL_FINGERDOWN, 11, 0.2f, 0.8f));
    sdl.handle(finger(SDL_FINGERDOWN, 12, 0.7f, 0.4f));
    frame();
    EXPECT_FALSE(input.button("Fire1"));
    EXPECT_FALSE(input.keyboardMouseUsed()) << "fingers are no keyboard or mouse use";
    ASSERT_EQ(input.touches().size(), 2u);
    // The touches need ids that differ from each other; the test does not ask for SDL's own 11 and
    // 12.
    EXPECT_NE(input.touches()[0].id, input.touches()[1].id);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointer(), engine::Vec2(0.2f, 0.8f));

    sdl.handle(finger(SDL_FINGERMOTION, 12, 0.75f, 0.4f));  // the second finger leaves the pointer alone
    frame();
    EXPECT_EQ(input.pointer(), engine::Vec2(0.2f, 0.8f));
    sdl.handle(finger(SDL_FINGERUP, 11, 0.25f, 0.8f));
    frame();
    EXPECT_TRUE(input.pointerReleased());
    // A lifted finger stays in the list for one more frame, marked as ended. Finger 12 is still
    // down and must not be counted.
    int ended = 0;
    for (const auto& t : input.touches()) ended += t.ended() ? 1 : 0;
    EXPECT_EQ(ended, 1);

    // SDL reuses finger ids: a new touch with id 11 is a new touch, not the old one.
    sdl.handle(finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    frame();
    // The two are finger 12 and the new touch; the ended one has left the list by now.
    EXPECT_EQ(input.touches().size(), 2u);
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfKeysButtonsAndFingers) {
    sdl.handle(key(SDL_SCANCODE_W, true));
    sdl.handle(mouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    sdl.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl.handle(focus);
    frame();
    EXPECT_FALSE(input.button("W"));
    EXPECT_FALSE(input.button("Fire1"));
    EXPECT_FALSE(input.pointerHeld());
    // The touch is still listed for this frame, but as Canceled, which lets game code tell an
    // interrupted touch from a lifted finger.
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, engine::TouchPhase::Canceled);
}

// A virtual pad goes through SDL's real game-controller path. It is plugged in before the
// pads start (they start after the first frame), as a pad on the desk at launch would be.
TEST_F(SdlInputTest, GamepadSticksMoveAndLookAndTheRightTriggerFires) {
    // Starts joysticks alone, so that the virtual pad exists before the game-controller subsystem
    // does.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The destructor balances the init on every way out, including the early returns made by
    // ASSERT and GTEST_SKIP.
    struct Joysticks {
        ~Joysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    } joysticks;
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Event e;
    auto pump = [&] {
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&e)) sdl.handle(e);
    };
    pump();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "the pads started before they were asked to";
    sdl.startPads();
    pump();
    // SDL finds a joystick by instance id only while it is open, so a non-null result shows that
    // handle opened the pad. The device index has to be turned into an instance id first.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the pad was not opened on its added event";
    // 32767 is the top of SDL's signed 16-bit axis range, so the sticks and the trigger are at
    // full travel.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    frame();
    EXPECT_NEAR(input.axis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_NEAR(input.axis("Mouse X"), sdl.gamepadLookSpeed * world.frameTime(), 1e-2f);
    EXPECT_TRUE(input.buttonDown("Fire1"));

    // The sticks and the trigger are still at full travel when the pad goes away.
    SDL_JoystickDetachVirtual(device);
    pump();
    frame();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0.0f);  // unplugged: nothing stays held
    EXPECT_FALSE(input.button("Fire1"));
}

}  // namespace
