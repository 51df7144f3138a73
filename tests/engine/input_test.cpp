// Input: SDL mouse, touch, key and text events (built by hand, no window) fed as the desktop host
// feeds them and turned into the frame's pointer events with the game's pointer IDs, and the
// same from injected input.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/host/host.h"
#include "engine/host/sdl_input_feed.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

using engine::Input;
using engine::Key;
using engine::PointerEvent;
using Kind = engine::PointerEvent::Kind;

namespace {

// Builds SDL events by hand, passes them through an SdlInputFeed into a World's Input, runs a
// frame and checks the pointer events, held state, keys and text that come out. What is fed or
// injected waits until the frame's input phase, which replaces the last frame's events with those
// gathered since, so a test feeds first, then runs a frame, then looks. Other tests inject input
// directly, which meets the same rules. The last ones fit a window's picture and drive a virtual
// game controller through SDL's real event queue.
SDL_Event MouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The event names no button, so the feed has to know which one is held to give the move its
// pointer ID.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from its top left, where mouse positions are
// pixels. The device tells a real touch from one that SDL made out of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in, so keys are told apart by their place on the keyboard and not by
// the layout's letters.
SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text is a fixed array: longer text is cut to fit and still ends in a zero.
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
}

// Each test gets its own world, Input and feed, so held pointers and finger numbers do not carry
// over.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreenSize(540, 960); }
    void Frame() { world.RunFrame(1.0 / 60); }
    const std::vector<PointerEvent>& Events() const { return input.FrameEvents(); }

    engine::World world;
    // Members are initialised in the order they are declared, so the world has to stand above
    // this.
    Input& input = world.GetSystem<Input>();
    engine::SdlInputFeed feed;
};

// The delta defaults to zero, so a test states it only where the pointer moved since its last
// event.
void ExpectEvent(const PointerEvent& e, Kind kind, int id, glm::vec2 position, glm::vec2 delta = glm::vec2(0)) {
    EXPECT_EQ(e.kind, kind);
    EXPECT_EQ(e.pointerId, id);
    EXPECT_FLOAT_EQ(e.position.x, position.x);
    EXPECT_FLOAT_EQ(e.position.y, position.y);
    EXPECT_FLOAT_EQ(e.delta.x, delta.x);
    EXPECT_FLOAT_EQ(e.delta.y, delta.y);
}

}  // namespace

// SDL counts y down from the top and the game counts it up from the bottom: 200 becomes 960 - 200
// = 760, and the move to 190 becomes 770. A move up the screen therefore has a positive delta,
// here (10, 10).
TEST_F(InputTest, MouseButtonsHaveNegativeIdsAndPositionsFromTheBottomLeft) {
    struct Case {
        Uint8 button;
        int id;
    };
    for (Case c : {Case{SDL_BUTTON_LEFT, -1}, Case{SDL_BUTTON_RIGHT, -2}, Case{SDL_BUTTON_MIDDLE, -3}}) {
        SCOPED_TRACE(c.id);
        feed.Handle(world, MouseButton(true, c.button, 100, 200));
        feed.Handle(world, MouseMotion(110, 190));
        feed.Handle(world, MouseButton(false, c.button, 110, 190));
        Frame();
        ASSERT_EQ(Events().size(), 3u);
        ExpectEvent(Events()[0], Kind::Down, c.id, {100, 760});
        ExpectEvent(Events()[1], Kind::Move, c.id, {110, 770}, {10, 10});
        ExpectEvent(Events()[2], Kind::Up, c.id, {110, 770});
        // Of the mouse buttons only the left one, -1, acts as the primary pointer.
        EXPECT_EQ(input.PrimaryPointerDown(), c.id == -1);
    }

    feed.Handle(world, MouseMotion(5, 5));
    feed.Handle(world, MouseButton(true, SDL_BUTTON_X1, 5, 5));
    Frame();
    EXPECT_TRUE(Events().empty()) << "no drag without a button, and no ID for the side buttons";
}

// SDL can report one touch a second time as a mouse event, and a mouse press a second time as a
// touch. Counting both would double the press, so of these four events only the first finger's is
// left.
TEST_F(InputTest, MouseEventsMadeUpFromTouchesAndTouchesMadeUpFromTheMouseAreIgnored) {
    feed.Handle(world, Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    feed.Handle(world, MouseButton(true, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID));
    feed.Handle(world, MouseMotion(280, 480, SDL_TOUCH_MOUSEID));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    Frame();
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].pointerId, 0);
    EXPECT_FALSE(input.IsPointerHeld(-1));
    EXPECT_EQ(input.TouchCount(), 1);
}

// SDL's finger IDs can be any number, while the game's are small and used again once free. The
// fractions (0.25, 0.75) on a 540 x 960 screen become x = 135 and y = (1 - 0.75) * 960 = 240.
TEST_F(InputTest, FingersTakeTheLowestFreeIdAndPositionsAreScreenPixels) {
    feed.Handle(world, Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f));
    Frame();
    ASSERT_EQ(Events().size(), 2u);
    ExpectEvent(Events()[0], Kind::Down, 0, {135, 240});
    ExpectEvent(Events()[1], Kind::Down, 1, {405, 720});
    EXPECT_EQ(input.TouchCount(), 2);
    EXPECT_TRUE(input.PrimaryPointerDown());

    // The lift is fed before the new touch, so its number is free again within the same frame.
    feed.Handle(world, Finger(SDL_FINGERUP, 501, 0.25f, 0.75f));
    feed.Handle(world, Finger(SDL_FINGERMOTION, 502, 0.5f, 0.25f));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f));  // takes the lifted finger's 0
    feed.Handle(world, Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f));  // never went down
    Frame();
    ASSERT_EQ(Events().size(), 3u);
    ExpectEvent(Events()[0], Kind::Up, 0, {135, 240});
    // The delta is taken from the finger's last position: 270 - 405 = -135, with y unchanged.
    ExpectEvent(Events()[1], Kind::Move, 1, {270, 720}, {-135, 0});
    ExpectEvent(Events()[2], Kind::Down, 0, {270, 480});
    EXPECT_EQ(input.TouchCount(), 2);

    feed.Handle(world, Finger(SDL_FINGERDOWN, 504, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Events().at(0).pointerId, 2) << "0 and 1 are both down";

    // The finger went down at (270, 480) on the old screen and that position is not rescaled, so
    // the delta is 1080 - 270 = 810 and 1920 - 480 = 1440.
    input.SetScreenSize(1080, 1920);
    feed.Handle(world, Finger(SDL_FINGERMOTION, 504, 1.0f, 0.0f));
    Frame();
    ExpectEvent(Events().at(0), Kind::Move, 2, {1080, 1920}, {810, 1440});
}

TEST_F(InputTest, EventsBetweenFramesBecomeTheNextFramesAndHeldStateFollows) {
    // Injected positions are already the game's screen pixels, so y is not turned over as it is
    // for SDL events.
    input.InjectPointer(Kind::Down, -1, {10, 20});
    EXPECT_TRUE(Events().empty()) << "nothing changes before the frame's input phase";
    EXPECT_FALSE(input.PrimaryPointerHeld());

    Frame();
    EXPECT_TRUE(input.PrimaryPointerDown());
    EXPECT_TRUE(input.PrimaryPointerHeld());
    EXPECT_EQ(input.PrimaryPointerPosition(), glm::vec2(10, 20));

    Frame();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(input.PrimaryPointerDown()) << "down only in the frame it happened";
    EXPECT_TRUE(input.PrimaryPointerHeld());

    input.InjectPointer(Kind::Move, -1, {30, 40});
    input.InjectPointer(Kind::Up, -1, {30, 40});
    input.InjectPointer(Kind::Down, 0, {50, 60});  // a tap within one frame
    input.InjectPointer(Kind::Up, 0, {55, 60});
    input.InjectPointer(Kind::Up, 3, {1, 1});    // never down: dropped
    input.InjectPointer(Kind::Move, 4, {1, 1});  // likewise
    Frame();
    ASSERT_EQ(Events().size(), 4u);
    // Finger 0 is a primary pointer as the left button is. Its tap counts as down in this frame,
    // but it was lifted again by the frame's end and so is not held.
    EXPECT_TRUE(input.PrimaryPointerDown());
    EXPECT_FALSE(input.PrimaryPointerHeld());
    EXPECT_EQ(input.PrimaryPointerPosition(), glm::vec2(55, 60)) << "where the last primary pointer was";
    // A pointer that has been lifted still answers with its last position.
    EXPECT_EQ(input.PointerPosition(-1), glm::vec2(30, 40));
    EXPECT_EQ(input.TouchCount(), 0);
}

// The injected finger holds 0, so the real one is given 1. The repeated Down makes no event and
// does not use up a number.
TEST_F(InputTest, InjectedAndRealFingersShareOneNumbering) {
    input.InjectPointer(Kind::Down, 0, {1, 1});
    input.InjectPointer(Kind::Down, 0, {2, 2});  // already down: dropped
    feed.Handle(world, Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].pointerId, 1);
}

// A finger is turned away as it goes down, whether real or injected, if another is already down.
// The mouse has negative IDs and is not counted among the fingers.
TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    input.SetMultiTouchEnabled(false);
    feed.Handle(world, Finger(SDL_FINGERDOWN, 501, 0.25f, 0.75f));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 502, 0.75f, 0.25f));  // a second finger: nothing
    input.InjectPointer(Kind::Down, 1, {9, 9});                        // nor an injected one
    input.InjectPointer(Kind::Down, -1, {5, 5});                       // the mouse is no finger
    Frame();
    ASSERT_EQ(Events().size(), 2u);
    ExpectEvent(Events()[0], Kind::Down, 0, {135, 240});
    EXPECT_EQ(Events()[1].pointerId, -1);
    EXPECT_EQ(input.TouchCount(), 1);

    // The ignored finger stays ignored after the first lifts: its move and lift make nothing.
    feed.Handle(world, Finger(SDL_FINGERUP, 501, 0.25f, 0.75f));
    feed.Handle(world, Finger(SDL_FINGERMOTION, 502, 0.5f, 0.25f));
    feed.Handle(world, Finger(SDL_FINGERUP, 502, 0.5f, 0.25f));
    Frame();
    ASSERT_EQ(Events().size(), 1u);
    ExpectEvent(Events()[0], Kind::Up, 0, {135, 240});

    // Back on, a second finger counts again.
    input.SetMultiTouchEnabled(true);
    feed.Handle(world, Finger(SDL_FINGERDOWN, 503, 0.5f, 0.5f));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 504, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_EQ(input.TouchCount(), 2);
}

TEST_F(InputTest, ASystemReadingInputInItsOwnTurnSeesThisFramesEvents) {
    // Made before Input, so it takes its turn first.
    struct Reader final : engine::WorldSystem {
        size_t seen = 0;
        void OnInput(engine::World& world) override {
            Input& in = world.GetSystem<Input>();
            // Has the waiting events taken in for this frame if that has not happened yet, so what
            // Reader sees does not depend on whether Input has had its turn.
            in.PrepareFrame(world);
            seen = in.FrameEvents().size();
        }
    };
    engine::World other;
    Reader& reader = other.GetSystem<Reader>();
    Input& in = other.GetSystem<Input>();
    in.InjectPointer(Kind::Down, 0, {1, 1});
    other.RunFrame(1.0 / 60);
    // Both counts must be 1: taking events twice in one frame would find nothing waiting the
    // second time and leave the list empty.
    EXPECT_EQ(reader.seen, 1u);
    EXPECT_EQ(in.FrameEvents().size(), 1u) << "Input's own turn does not take a second time";
}

// Each key goes through four frames: press, repeat, release and one with nothing. Down and up last
// a single frame, while held spans the press and the repeat.
TEST_F(InputTest, KeysFromScancodesWithDownUpAndRepeat) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Several scancodes may give one key, as Return and the keypad's Enter do. The zeros are tried
    // apart because SDL numbers them after the nines, on the main row and on the keypad, so
    // counting up from 1 would not find Digit0 in front.
    for (Case c : {Case{SDL_SCANCODE_LEFT, Key::Left}, Case{SDL_SCANCODE_W, Key::W},
                   Case{SDL_SCANCODE_RETURN, Key::Enter}, Case{SDL_SCANCODE_KP_ENTER, Key::Enter},
                   Case{SDL_SCANCODE_F12, Key::F12}, Case{SDL_SCANCODE_1, Key::Digit1},
                   Case{SDL_SCANCODE_9, Key::Digit9}, Case{SDL_SCANCODE_0, Key::Digit0},
                   Case{SDL_SCANCODE_KP_5, Key::Digit5}, Case{SDL_SCANCODE_KP_0, Key::Digit0}}) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        feed.Handle(world, KeyEvent(true, c.code));
        Frame();
        EXPECT_TRUE(input.KeyDown(c.key));
        EXPECT_TRUE(input.KeyHeld(c.key));
        feed.Handle(world, KeyEvent(true, c.code, true));
        Frame();
        EXPECT_FALSE(input.KeyDown(c.key)) << "a repeat is no new press";
        EXPECT_TRUE(input.KeyDownOrRepeat(c.key));
        EXPECT_TRUE(input.KeyHeld(c.key));
        feed.Handle(world, KeyEvent(false, c.code));
        Frame();
        EXPECT_TRUE(input.KeyUp(c.key));
        EXPECT_FALSE(input.KeyHeld(c.key));
        Frame();
        EXPECT_FALSE(input.KeyUp(c.key));
    }

    input.InjectKey(Key::Space, true);
    input.InjectKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(input.KeyDown(Key::Space));
    EXPECT_TRUE(input.KeyUp(Key::Space));
    EXPECT_FALSE(input.KeyHeld(Key::Space)) << "a press and release within one frame";
}

// Only text waits for StartTextInput. Keys come through either way, which is how an edit field
// gets Backspace beside the typed text.
TEST_F(InputTest, TextIsCollectedOnlyWhileTextInputIsOn) {
    feed.Handle(world, Text("x"));
    Frame();
    EXPECT_EQ(input.FrameText(), "");

    input.StartTextInput();
    // The bytes C3 A9 are one character in UTF-8 and must stay together. Typed and injected text
    // are joined in the order they came.
    feed.Handle(world, Text("h\xC3\xA9"));
    input.InjectText("!");
    feed.Handle(world, KeyEvent(true, SDL_SCANCODE_BACKSPACE));
    Frame();
    EXPECT_EQ(input.FrameText(), "h\xC3\xA9!");
    EXPECT_TRUE(input.KeyDown(Key::Backspace));
    Frame();
    EXPECT_EQ(input.FrameText(), "");

    input.InjectText("lost");
    // Stopping also throws away text that was waiting for the next frame, though it came while
    // text input was on.
    input.StopTextInput();
    Frame();
    EXPECT_EQ(input.FrameText(), "");
}

// Releases made while the window has no focus may not be reported, which would leave buttons and
// keys stuck. Losing focus therefore makes an Up for each held pointer and a release for the key.
TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    feed.Handle(world, MouseButton(true, SDL_BUTTON_RIGHT, 10, 10));
    feed.Handle(world, Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    feed.Handle(world, KeyEvent(true, SDL_SCANCODE_A));
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed.Handle(world, focus);
    Frame();
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].kind, Kind::Up);
    EXPECT_EQ(Events()[1].kind, Kind::Up);
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.IsPointerHeld(-2));
    EXPECT_TRUE(input.KeyUp(Key::A));
    EXPECT_FALSE(input.KeyHeld(Key::A));

    // The finger was already released by the loss of focus, so this makes no second Up. Its number
    // is free as well, and the new finger takes 0.
    feed.Handle(world, Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));  // its release, arriving late
    feed.Handle(world, Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(Events().size(), 1u);
    ExpectEvent(Events()[0], Kind::Down, 0, {270, 480});
}

// Touch fractions count over the whole window, while the game's positions count from the corner of
// the picture. Finger 601 lands at 0.1 * 1000 = 100, left of the picture's edge at 331.
TEST_F(InputTest, ALetterboxedWindowMapsTouchesIntoThePictureAndItsBarsTakeNone) {
    // A 1000 x 600 window with the picture, 338 x 600, in its middle (as FitPortrait puts it).
    world.SetPicture({1000, 600}, {331, 0}, {338, 600});
    feed.Handle(world, Finger(SDL_FINGERDOWN, 601, 0.1f, 0.5f));  // on the left bar
    feed.Handle(world, Finger(SDL_FINGERDOWN, 602, 0.5f, 0.25f));  // in the picture
    Frame();
    ASSERT_EQ(Events().size(), 1u) << "a touch on a bar is nothing";
    // Across, 0.5 * 1000 = 500 less the bar's 331 gives 169; upward, (1 - 0.25) * 600 = 450.
    ExpectEvent(Events()[0], Kind::Down, 0, {500 - 331, 450});
    feed.Handle(world, Finger(SDL_FINGERMOTION, 601, 0.2f, 0.5f));  // the bar's finger never went down
    feed.Handle(world, Finger(SDL_FINGERUP, 602, 0.95f, 0.25f));    // released over the right bar
    Frame();
    ASSERT_EQ(Events().size(), 1u);
    // A finger that went down in the picture is followed beyond it: 950 - 331 = 619 lies past the
    // width of 338 and is not clamped. No motion came in between, so the Up itself carries the
    // delta, 619 - 169 = 450.
    ExpectEvent(Events()[0], Kind::Up, 0, {950 - 331, 450}, {450, 0});
}

// Shapes from 9:16 to 9:21 fill the window; wider ones get a 9:16 picture and taller ones 9:21,
// centred in whole pixels. For 1000 x 600 the width is 600 * 9 / 16 = 337.5, rounded to 338, and
// the left bar (1000 - 338) / 2 = 331. For 600 x 2000 the height is 600 * 21 / 9 = 1400, with bars
// of 300.
TEST(FitPortraitTest, PortraitWindowsAreWholeAndOthersAreLetterboxed) {
    struct Case {
        glm::vec2 drawable, origin, size;
    };
    const Case cases[] = {
        {{540, 960}, {0, 0}, {540, 960}},      // 9:16, the default window
        {{1080, 2400}, {0, 0}, {1080, 2400}},  // 9:20, a tall phone
        {{1000, 600}, {331, 0}, {338, 600}},   // a landscape window: bars left and right
        {{600, 2000}, {0, 300}, {600, 1400}},  // taller than 9:21: bars above and below
        {{960, 540}, {328, 0}, {304, 540}},    // a landscape phone
    };
    for (const Case& c : cases) {
        const engine::Picture picture = engine::FitPortrait(c.drawable);
        EXPECT_EQ(picture.origin, c.origin) << c.drawable.x << "x" << c.drawable.y;
        EXPECT_EQ(picture.size, c.size) << c.drawable.x << "x" << c.drawable.y;
    }
}

TEST_F(InputTest, AGameControllerSteersFiresAndPausesAndMayComeAndGo) {
    // Where SDL cannot start its controller support the test is skipped, not failed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controllers here: " << SDL_GetError();
    // SDL's own virtual controller, pressed as a player would press a real one.
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    // This handle is the test's own, used to press buttons and move axes; the feed opens the pad
    // for itself.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    // Values set on the virtual pad become events only when SDL updates it. Each pump does that,
    // hands the whole queue to the feed and runs one frame, so it must come between a change and
    // its check.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        for (SDL_Event event; SDL_PollEvent(&event);) feed.Handle(world, event);
        Frame();
    };
    pump();  // plugged in: it is opened

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_TRUE(input.KeyHeld(Key::Space)) << "A fires";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    EXPECT_TRUE(input.KeyDown(Key::P)) << "Start pauses";
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    // 32767 is the top of the axis's signed 16-bit range, so the stick reads 1.
    EXPECT_NEAR(input.ControllerStick().x, 1.0f, 1e-3f) << "the left stick steers";
    EXPECT_TRUE(input.KeyHeld(Key::Space)) << "the right trigger fires";
    // About 0.09 of full travel, near enough to the middle to be read as exactly 0 and not as a
    // slow drift.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    pump();
    EXPECT_EQ(input.ControllerStick().x, 0.0f) << "a stick at rest in its dead middle";

    // Pulled out while firing: what it held is let go.
    SDL_JoystickClose(joystick);
    // The trigger was never set back, so Space is still held here and the pad's removal alone has
    // to release it.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_FALSE(input.KeyHeld(Key::Space));
    EXPECT_EQ(input.ControllerStick(), glm::vec2(0));
    // SDL counts the starts of each subsystem, so this gives back the one made above.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
