#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <SDL.h>

namespace engine {
namespace {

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

}  // namespace

void Input::SetScreenSize(int widthPixels, int heightPixels) {
    GetWorld().SetScreenSize({widthPixels, heightPixels});
}

void Input::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: HandleMouseButton(event, true); break;
        case SDL_MOUSEBUTTONUP: HandleMouseButton(event, false); break;
        case SDL_MOUSEMOTION: HandleMouseMotion(event); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (auto key = KeyFromScancode(event.key.keysym.scancode)) QueueKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (textInput) queuedText += event.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND: ReleaseAll(); break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: HandleController(event); break;
        default: break;
    }
}

namespace {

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

float StickShare(int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < StickDeadZone) return 0;
    return (v - std::copysign(StickDeadZone, v)) / (1 - StickDeadZone);
}

}  // namespace

void Input::HandleController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers.find(event.cdevice.which); it != controllers.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers.erase(it);
            }
            // What it held is let go, as a lost finger is.
            controllerStick = {0, 0};
            for (Key key : {Key::Space, Key::Escape, Key::P, Key::Up, Key::Down, Key::Left, Key::Right})
                if (liveKeys[Index(key)]) QueueKey(key, false);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = KeyOfControllerButton(event.cbutton.button))
                QueueKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) controllerStick.x = StickShare(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) controllerStick.y = -StickShare(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const bool pressed = event.caxis.value > TriggerPressed;
                if (pressed != liveKeys[Index(Key::Space)]) QueueKey(Key::Space, pressed);
            }
            break;
        default: break;
    }
}

void Input::HandleMouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID) return;  // a finger, already counted as one
    auto id = PointerIdOfButton(event.button.button);
    if (!id) return;
    const glm::vec2 position = FromWindowPoints(event.button.windowID, static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y));
    // A press on a letterboxed window's bars is nothing; a release there ends a press as usual.
    if (down && !InPicture(position)) return;
    QueuePointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, *id, position);
}

void Input::HandleMouseMotion(const SDL_Event& event) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 position = FromWindowPoints(event.motion.windowID, static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y));
    // A mouse without a button held is not dragging anything: no event.
    for (int id : {PointerEvent::mouseLeft, PointerEvent::mouseRight, PointerEvent::mouseMiddle})
        if (liveHeld.count(id)) QueuePointer(PointerEvent::Kind::Move, id, position);
}

void Input::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already counted as one
    // Touchpads report fingers too, but they steer a cursor; only screens are touched. (SDL
    // can name the device only while its video part runs.)
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(finger.touchId);
        if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) return;
    }

    const std::pair<int64_t, int64_t> key{finger.touchId, finger.fingerId};
    const glm::vec2 drawable = GetWorld().DrawableSize();
    const glm::vec2 position = FromDrawable({finger.x * drawable.x, (1.0f - finger.y) * drawable.y});
    auto known = fingerIds.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (known != fingerIds.end()) return;
        if (!InPicture(position)) return;  // on a letterboxed window's bars: nothing there
        if (!multiTouch && FingerHeld()) return;  // never numbered: its moves and lift are dropped too
        const int id = LowestFreeFinger();
        fingerIds.emplace(key, id);
        QueuePointer(PointerEvent::Kind::Down, id, position);
        return;
    }
    if (known == fingerIds.end()) return;
    const int id = known->second;
    if (event.type == SDL_FINGERUP) {
        fingerIds.erase(known);
        QueuePointer(PointerEvent::Kind::Up, id, position);
    } else {
        QueuePointer(PointerEvent::Kind::Move, id, position);
    }
}

glm::vec2 Input::FromWindowPoints(uint32_t windowId, float x, float y) const {
    // Mouse positions are in window points; on a high-density screen a point is several pixels.
    const glm::vec2 drawable = GetWorld().DrawableSize();
    glm::vec2 scale{1, 1};
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(window, &width, &height);
            if (width > 0 && height > 0) scale = drawable / glm::vec2(width, height);
        }
    }
    return FromDrawable({x * scale.x, drawable.y - y * scale.y});
}

glm::vec2 Input::FromDrawable(glm::vec2 pixels) const { return pixels - GetWorld().PictureOrigin(); }

bool Input::InPicture(glm::vec2 position) const {
    const glm::vec2 size = ScreenSize();
    return position.x >= 0 && position.y >= 0 && position.x < size.x && position.y < size.y;
}

bool Input::FingerHeld() const {
    // Fingers are 0 and up; the mouse buttons, below 0, sort first.
    return !liveHeld.empty() && liveHeld.rbegin()->first >= 0;
}

int Input::LowestFreeFinger() const {
    int id = 0;
    while (liveHeld.count(id)) ++id;
    return id;
}

void Input::ReleaseAll() {
    const auto pointers = liveHeld;
    for (const auto& [id, position] : pointers) QueuePointer(PointerEvent::Kind::Up, id, position);
    fingerIds.clear();
    for (size_t k = 0; k < keyCount; ++k)
        if (liveKeys[k]) QueueKey(static_cast<Key>(k), false);
}

void Input::InjectPointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position) {
    QueuePointer(kind, pointerId, position);
}

void Input::InjectKey(Key key, bool down) {
    if (key != Key::Count) QueueKey(key, down);
}

void Input::InjectText(std::string utf8) {
    if (textInput) queuedText += utf8;
}

void Input::QueuePointer(PointerEvent::Kind kind, int pointerId, glm::vec2 position) {
    auto it = liveHeld.find(pointerId);
    PointerEvent event{kind, pointerId, position, glm::vec2(0)};
    switch (kind) {
        case PointerEvent::Kind::Down:
            if (it != liveHeld.end()) return;
            if (pointerId >= 0 && !multiTouch && FingerHeld()) return;
            liveHeld.emplace(pointerId, position);
            break;
        case PointerEvent::Kind::Move:
            if (it == liveHeld.end()) return;
            event.delta = position - it->second;
            it->second = position;
            break;
        case PointerEvent::Kind::Up:
            if (it == liveHeld.end()) return;
            event.delta = position - it->second;
            liveHeld.erase(it);
            break;
    }
    queuedPointers.push_back(event);
}

void Input::QueueKey(Key key, bool down) {
    bool& isDown = liveKeys[Index(key)];
    if (!down && !isDown) return;
    queuedKeys.push_back({key, down, down && isDown});
    isDown = down;
}

void Input::StartTextInput() {
    textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    textInput = false;
    queuedText.clear();
    // SDL starts with text input on at desktop start-up; this call turns it off for real.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Input::PrepareFrame(const World& world) {
    if (preparedFrame == world.FramesRun()) return;
    preparedFrame = world.FramesRun();

    frameEvents.swap(queuedPointers);
    queuedPointers.clear();
    frameText.swap(queuedText);
    queuedText.clear();
    primaryDown = false;
    for (const PointerEvent& e : frameEvents) {
        const bool primary = e.pointerId == PointerEvent::mouseLeft || e.pointerId == 0;
        lastPosition[e.pointerId] = e.position;
        if (e.kind == PointerEvent::Kind::Up) {
            held.erase(e.pointerId);
        } else {
            held[e.pointerId] = e.position;
        }
        if (primary && e.kind == PointerEvent::Kind::Down) {
            primaryDown = true;
            lastPrimary = e.pointerId;
        }
    }

    keysDown.fill(false);
    keysUp.fill(false);
    keysRepeated.fill(false);
    for (const KeyEvent& e : queuedKeys) {
        const size_t k = Index(e.key);
        if (e.repeat) {
            keysRepeated[k] = true;
        } else if (e.down) {
            keysDown[k] = true;
        } else {
            keysUp[k] = true;
        }
        keysHeld[k] = e.down;
    }
    queuedKeys.clear();
}

bool Input::PrimaryPointerHeld() const { return IsPointerHeld(PointerEvent::mouseLeft) || IsPointerHeld(0); }

glm::vec2 Input::PrimaryPointerPosition() const {
    if (IsPointerHeld(lastPrimary)) return PointerPosition(lastPrimary);
    const int other = lastPrimary == 0 ? PointerEvent::mouseLeft : 0;
    if (IsPointerHeld(other)) return PointerPosition(other);
    return PointerPosition(lastPrimary);
}

glm::vec2 Input::PointerPosition(int pointerId) const {
    if (auto it = held.find(pointerId); it != held.end()) return it->second;
    if (auto it = lastPosition.find(pointerId); it != lastPosition.end()) return it->second;
    return glm::vec2(0);
}

int Input::TouchCount() const {
    int count = 0;
    for (const auto& entry : held)
        if (entry.first >= 0) ++count;
    return count;
}

}  // namespace engine
