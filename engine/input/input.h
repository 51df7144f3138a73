// engine/input/input.h — touches, mouse buttons and keys turned into the frame's pointer events
// and key states. A host feeds it its platform's events as they arrive (the desktop's SDL events
// through engine/host/sdl_input_feed.h, the page's through the web host); the autopilot and tests
// inject the same events by hand. Whatever arrives between two frames is queued and becomes the
// next frame's input in the world's input phase, so every reader in a frame sees the same
// events and states.
//
//   Input& input = world.GetSystem<engine::Input>();
//   for (const PointerEvent& e : input.FrameEvents()) ...
//   if (input.KeyDown(Key::Escape)) ...
//
// A system that reads FrameEvents() in its own OnInput calls PrepareFrame(world) first: systems
// take their turns in the order they were made, and that call makes the order not matter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/flat_map.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/world.h"

namespace engine {

class Input final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Input;
    // ---- fed by the host ----
    // Positions are drawable pixels from the bottom-left (the whole window's, bars included);
    // a press on a letterboxed window's bars is nothing, a release there ends a press as usual.
    // A mouse button by its pointer ID (PointerEvent::mouseLeft …).
    void FeedMouseButton(int pointerId, bool down, glm::vec2 drawablePixels);
    // The mouse moved: a drag of every button held (a mouse with none held drags nothing).
    void FeedMouseMotion(glm::vec2 drawablePixels);
    // A finger as the platform names it (its device and its own number there); the game numbers
    // fingers 0, 1, … in the order they land, reusing the lowest free number.
    void FeedFinger(PointerEvent::Kind kind, int64_t device, int64_t finger, glm::vec2 drawablePixels);
    void FeedKey(Key key, bool down) { InjectKey(key, down); }
    // Typed text, taken only while text input is on.
    void FeedText(std::string_view utf8);
    // A game controller's left stick, already out of its dead middle; and a controller pulled
    // out, which lets go of the keys its buttons stand for.
    void FeedControllerStick(glm::vec2 stick) { controllerStick = stick; }
    void FeedControllerGone();
    // Told when input fields turn text input on or off (the desktop's SDL text input, a phone's
    // keyboard); none by default.
    void SetTextInputHook(std::function<void(bool on)> hook) { textInputHook = std::move(hook); }
    bool HasTextInputHook() const { return static_cast<bool>(textInputHook); }
    // The drawable size in pixels (the world's screen size); positions are reported in these.
    void SetScreenSize(int widthPixels, int heightPixels);
    glm::vec2 ScreenSize() const { return GetWorld().ScreenSize(); }
    // A game controller's left stick (-1..1 each way; 0 in its dead middle or with none). Its
    // buttons arrive as keys: A and the right trigger as Space (fire), B as Escape, Start as P
    // (pause), the D-pad as the arrow keys.
    glm::vec2 ControllerStick() const { return controllerStick; }
    // Queues the release of every held pointer and key (the window lost focus, the app went to
    // the background): nothing stays pressed when its release can no longer arrive.
    void ReleaseAll();

    // ---- synthetic input: the same path as the host's events ----
    // Positions in screen pixels from the bottom-left. A Down of a pointer already down, or a
    // Move or Up of one that is not, is dropped.
    void InjectPointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position);
    void InjectKey(Key key, bool down);
    // Taken only while text input is on, as typing is.
    void InjectText(std::string utf8);

    // ---- multi-touch ----
    // With multi-touch off only the first finger counts: a finger that lands while another is
    // down makes no events at all, even after the first lifts (the game's desktop/phone
    // setting). Fingers already down when it is switched off go on until they lift. The mouse
    // is no finger and always counts.
    bool MultiTouchEnabled() const { return multiTouch; }
    void SetMultiTouchEnabled(bool value) { multiTouch = value; }

    // ---- text input for input fields ----
    // Typed text is collected only between these; on phones they show and hide the keyboard.
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const { return textInput; }

    // ---- this frame ----
    void OnInput(World& world) override { PrepareFrame(world); }
    // Makes the queued input this frame's; once per frame, however often it is called.
    void PrepareFrame(const World& world);

    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents; }
    // The primary pointer is the left mouse button or finger 0.
    bool PrimaryPointerDown() const { return primaryDown; }
    bool PrimaryPointerHeld() const;
    // Where the primary pointer is, or was last.
    glm::vec2 PrimaryPointerPosition() const;
    bool IsPointerHeld(int pointerId) const { return held.count(pointerId) > 0; }
    // Where the pointer is while held, else where it was last seen; (0, 0) if never.
    glm::vec2 PointerPosition(int pointerId) const;
    // Fingers down now.
    int TouchCount() const;

    bool KeyHeld(Key key) const { return keysHeld[Index(key)]; }
    bool KeyDown(Key key) const { return keysDown[Index(key)]; }
    bool KeyUp(Key key) const { return keysUp[Index(key)]; }
    // Went down or repeated while held this frame (an input field's Backspace).
    bool KeyDownOrRepeat(Key key) const { return keysDown[Index(key)] || keysRepeated[Index(key)]; }
    // UTF-8 text typed this frame.
    const std::string& FrameText() const { return frameText; }

private:
    struct KeyEvent {
        Key key;
        bool down;
        bool repeat;
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    void QueuePointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position);
    void QueueKey(Key key, bool down);
    // From the drawable's pixels (lower left origin) to the picture's; and whether a position
    // lies on the picture (not on a letterboxed window's bars).
    glm::vec2 FromDrawable(glm::vec2 pixels) const;
    bool InPicture(glm::vec2 position) const;
    int LowestFreeFinger() const;
    bool FingerHeld() const;

    bool textInput = false;
    bool multiTouch = true;

    // As events arrive: what is down, so finger numbers, deltas and releases come out right.
    FlatMap<int, glm::vec2> liveHeld;
    FlatMap<std::pair<int64_t, int64_t>, int> fingerIds;  // (touch device, its finger) → ID
    std::array<bool, keyCount> liveKeys{};
    // The left stick of the controller last moved, within -1..1 each way, dead in its middle.
    glm::vec2 controllerStick{0, 0};
    std::function<void(bool)> textInputHook;

    // Waiting for the next frame.
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyEvent> queuedKeys;
    std::string queuedText;

    // This frame.
    long long preparedFrame = -1;
    std::vector<PointerEvent> frameEvents;
    std::string frameText;
    FlatMap<int, glm::vec2> held;
    FlatMap<int, glm::vec2> lastPosition;
    bool primaryDown = false;
    int lastPrimary = PointerEvent::mouseLeft;
    std::array<bool, keyCount> keysHeld{};
    std::array<bool, keyCount> keysDown{};
    std::array<bool, keyCount> keysUp{};
    std::array<bool, keyCount> keysRepeated{};
};

}  // namespace engine
