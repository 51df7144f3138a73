/*
 * Translates SDL events into calls on the world's Input. Handle sorts each event by type: pointer
 * positions are first turned into drawable pixels counted from the bottom left, keys and
 * controller buttons share one set of Key values, and controller events go on to HandleController.
 * Between events only the open controllers and the trigger's state are kept here; the stick's
 * position is read back from Input. Losing focus or going to the background calls ReleaseAll.
 */
#include "engine/host/sdl_input_feed.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Goes by scancode, the key's place on the keyboard, so WASD stays in the same place on other
// layouts. Keys without an entry give nullopt, and Handle drops them.
std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        default: break;
    }
    // SDL numbers the top row 1…9 then 0, and the keypad the same way.
    for (SDL_Scancode first : {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}) {
        // The 7 of either row is 6 past its 1 and gives Digit1 + 6, so Digit1 to Digit9 have to be
        // consecutive in Key. Offset 9 is the 0.
        const int offset = static_cast<int>(code) - static_cast<int>(first);
        if (offset >= 0 && offset < 9) return static_cast<Key>(static_cast<int>(Key::Digit1) + offset);
        if (offset == 9) return Key::Digit0;
    }
    return std::nullopt;
}

std::optional<int> PointerIdOfButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return PointerEvent::mouseLeft;
        case SDL_BUTTON_RIGHT: return PointerEvent::mouseRight;
        case SDL_BUTTON_MIDDLE: return PointerEvent::mouseMiddle;
        default: return std::nullopt;
    }
}

// How far a stick or trigger moves before it counts (of 32767).
constexpr float StickDeadZone = 0.25f;
constexpr int TriggerPressed = 16000;

std::optional<Key> KeyOfControllerButton(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return Key::P;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        default: return std::nullopt;
    }
}

// The dead zone is taken off and the rest stretched to the full range, so the value grows from 0
// with no jump: raw 16384 is about 0.5 and gives (0.5 - 0.25) / 0.75 = 0.33, and full tilt still
// gives 1.
float StickShare(int16_t raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < StickDeadZone) return 0;
    return (v - std::copysign(StickDeadZone, v)) / (1 - StickDeadZone);
}

// Mouse positions are in window points, from the top-left; on a high-density screen a point is
// several drawable pixels, which count from the bottom-left.
glm::vec2 DrawableFromWindowPoints(const World& world, uint32_t windowId, float x, float y) {
    const glm::vec2 drawable = world.DrawableSize();
    // Stays 1 when there is no video system or no window of that id, as can be with events built
    // by hand.
    glm::vec2 scale{1, 1};
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            if (width > 0 && height > 0) scale = drawable / glm::vec2(width, height);
        }
    }
    // With a 540 x 960 window on a 1080 x 1920 drawable, the point (100, 200) becomes (200, 1920 -
    // 400) = (200, 1520).
    return {x * scale.x, drawable.y - y * scale.y};
}

}  // namespace

SdlInputFeed::~SdlInputFeed() {
    for (const auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
}

void SdlInputFeed::Handle(World& world, const SDL_Event& event) {
    Input& input = world.GetSystem<Input>();
    // The hook holds nothing of the feed's, so it may outlive it (and the feed its Input).
    if (!input.HasTextInputHook()) {
        input.SetTextInputHook([](bool on) {
            // The hook may be called after the video system has shut down; there is then no text
            // input to switch.
            if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
            if (on) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        });
    }
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, already counted as one
            if (auto id = PointerIdOfButton(event.button.button))
                input.FeedMouseButton(*id, event.type == SDL_MOUSEBUTTONDOWN,
                                      DrawableFromWindowPoints(world, event.button.windowID,
                                                               static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)));
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Moves are passed on whether or not a button is down.
            input.FeedMouseMotion(DrawableFromWindowPoints(world, event.motion.windowID,
                                                           static_cast<float>(event.motion.x),
                                                           static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            if (finger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already counted as one
            // Touchpads report fingers too, but they steer a cursor; only screens are touched.
            // (SDL can name the device only while its video part runs.)
            if (SDL_WasInit(SDL_INIT_VIDEO)) {
                const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(finger.touchId);
                if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) break;
            }
            const PointerEvent::Kind kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                            : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                         : PointerEvent::Kind::Move;
            const glm::vec2 drawable = world.DrawableSize();
            // SDL gives fingers as shares of the window from the top left: (0.25, 0.25) on 1080 x
            // 1920 becomes (270, 1440).
            input.FeedFinger(kind, finger.touchId, finger.fingerId, {finger.x * drawable.x, (1.0f - finger.y) * drawable.y});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's repeats of a held key come as SDL_KEYDOWN too and are not filtered out
            // here.
            if (auto key = KeyFromScancode(event.key.keysym.scancode)) input.FeedKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: input.FeedText(event.text.text); break;
        case SDL_WINDOWEVENT:
            // Key releases after this go to another window, so what was held would otherwise stay
            // down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND: input.ReleaseAll(); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: HandleController(input, event); break;
        default: break;
    }
}

void SdlInputFeed::HandleController(Input& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, in a removed one an instance id, so the
            // map is keyed by the id asked of the opened controller. One that fails to open is
            // left out.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Not found when the controller never opened.
            if (auto it = controllers.find(event.cdevice.which); it != controllers.end()) {
                SDL_GameControllerClose(it->second);
                controllers.erase(it);
            }
            // Left true, it would make the next pull look like no change, and the press would be
            // swallowed.
            triggerHeld = false;
            input.FeedControllerGone();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = KeyOfControllerButton(event.cbutton.button))
                input.FeedKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Each event carries one axis, so the other is kept from what Input last had.
            glm::vec2 stick = input.ControllerStick();
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = StickShare(event.caxis.value);
            // SDL's y grows downwards; negated, up is positive.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = -StickShare(event.caxis.value);
            input.FeedControllerStick(stick);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const bool pressed = event.caxis.value > TriggerPressed;
                // Only crossings are fed: values of 12000, 18000, 25000 and 9000 give one press at
                // 18000 and one release at 9000.
                if (pressed != triggerHeld) input.FeedKey(Key::Space, pressed);
                triggerHeld = pressed;
            }
            break;
        }
        default: break;
    }
}

}  // namespace engine
