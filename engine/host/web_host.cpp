/*
 * Runs the game in a browser page: a WebGL 2 canvas, the page's input events and its animation
 * frames. The event callbacks do not touch the world; input, blur and visibility changes are put
 * in a queue, and PumpEvents replays them in order at the next frame. A resize updates the
 * drawable size at once, and PumpEvents tells the world of it. The callbacks and the frame loop
 * hold a raw pointer to the host, so it has to stay at one address until its destructor takes them
 * off.
 */
#include "engine/host/web_host.h"

// The browser's host is built only by the web build; the desktop build compiles this file to
// nothing.
#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/web_audio_backend.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

WebHost* Self(void* user) { return static_cast<WebHost*>(user); }

// `code` names the key's place, not the letter it types, so WASD stays in place on other layouts.
std::optional<Key> KeyFromCode(const char* code) {
    struct Named {
        const char* code;
        Key key;
    };
    static constexpr Named named[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},    {"ArrowDown", Key::Down},
        {"KeyA", Key::A},         {"KeyD", Key::D},           {"KeyW", Key::W},        {"KeyS", Key::S},
        {"Space", Key::Space},    {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},  {"F11", Key::F11},          {"F12", Key::F12},       {"Backspace", Key::Backspace},
    };
    for (const Named& n : named)
        if (std::strcmp(code, n.code) == 0) return n.key;
    // "Digit0".."Digit9" on the top row, "Numpad0".."Numpad9" on the keypad.
    for (const char* prefix : {"Digit", "Numpad"}) {
        const size_t length = std::strlen(prefix);
        // "Numpad7" has its digit at index 6 and gives Digit0 + 7; the last test turns down
        // anything longer. Digit0 to Digit9 have to be consecutive in Key.
        if (std::strncmp(code, prefix, length) == 0 && code[length] >= '0' && code[length] <= '9' && !code[length + 1])
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[length] - '0'));
    }
    return std::nullopt;
}

}  // namespace

WebHost::WebHost(const Options& given) : options(given) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas: alpha the game writes does not let the page show through.
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.preserveDrawingBuffer = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    // Zero or a negative error code means no context. No callback is registered yet, so throwing
    // leaves none behind.
    if (handle <= 0)
        throw std::runtime_error("this browser gives no WebGL2 context on " + options.canvas + " (error " +
                                 std::to_string(handle) + ")");
    context = static_cast<int>(handle);
    emscripten_webgl_make_context_current(handle);
    // No resize event comes for the size the page starts with.
    OnResize();

    const char* canvas = options.canvas.c_str();
    // A lambda without captures can serve as the C callback; the host comes back through the user
    // pointer.
    auto touch = [](int type, const EmscriptenTouchEvent* event, void* user) -> EM_BOOL {
        return Self(user)->OnTouch(type, event);
    };
    emscripten_set_touchstart_callback(canvas, this, true, touch);
    emscripten_set_touchmove_callback(canvas, this, true, touch);
    emscripten_set_touchend_callback(canvas, this, true, touch);
    emscripten_set_touchcancel_callback(canvas, this, true, touch);
    auto mouse = [](int type, const EmscriptenMouseEvent* event, void* user) -> EM_BOOL {
        return Self(user)->OnMouse(type, event);
    };
    emscripten_set_mousedown_callback(canvas, this, true, mouse);
    // Moves and releases are followed on the whole page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, mouse);
    auto key = [](int type, const EmscriptenKeyboardEvent* event, void* user) -> EM_BOOL {
        return Self(user)->OnKey(type, event);
    };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, key);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                   [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
                                       Self(user)->OnResize();
                                       return false;
                                   });
    emscripten_set_visibilitychange_callback(this, true,
                                             [](int, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL {
                                                 Self(user)->OnHidden(event->hidden);
                                                 return false;
                                             });
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                 [](int, const EmscriptenFocusEvent*, void* user) -> EM_BOOL {
                                     Self(user)->OnBlur();
                                     return false;
                                 });
    // PumpEvents clears the queue without giving its memory back, so a frame with 64 events or
    // fewer allocates nothing for it.
    pending.reserve(64);
}

WebHost::~WebHost() {
    if (running) emscripten_cancel_main_loop();
    // Removes every listener set through Emscripten's HTML5 API, not just this host's.
    emscripten_html5_remove_all_event_listeners();
    if (context > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

void WebHost::OnResize() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &width, &height);
    // A canvas that is not laid out has no size; the last good one stays, which keeps this zero
    // out of ToDrawable's division.
    if (width <= 0 || height <= 0) return;
    cssSize = {static_cast<float>(width), static_cast<float>(height)};
    // With both sides set, the page's size only scales pointer positions, for which cssSize was
    // stored above.
    if (options.fixedDrawable.x > 0 && options.fixedDrawable.y > 0) {
        drawable = options.fixedDrawable;
        emscripten_set_canvas_element_size(options.canvas.c_str(), drawable.x, drawable.y);
        return;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    // Lowering the ratio caps the height and keeps the shape: 450 x 800 at ratio 3 under a limit
    // of 1600 uses ratio 2 and gives 900 x 1600, not 1350 x 2400.
    if (height * ratio > options.maxDrawableHeight) ratio = options.maxDrawableHeight / height;
    drawable = {std::max(1, static_cast<int>(std::lround(width * ratio))),
                std::max(1, static_cast<int>(std::lround(height * ratio)))};
    emscripten_set_canvas_element_size(options.canvas.c_str(), drawable.x, drawable.y);
}

glm::vec2 WebHost::ToDrawable(double cssX, double cssY) const {
    // On a 400 x 800 canvas with an 800 x 1600 drawable, (100, 200) from the top left becomes
    // (200, 1200) from the bottom left.
    const glm::vec2 scale = glm::vec2(drawable) / cssSize;
    return {static_cast<float>(cssX) * scale.x, static_cast<float>(drawable.y) - static_cast<float>(cssY) * scale.y};
}

// A browser's touch identifiers can be any number; this gives small ones that are used again. With
// fingers 0 and 2 down the next is 1, and with none down it is 0.
int WebHost::LowestFreeFinger() const {
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [touch, finger] : fingers)
            if (finger == id) taken = true;
        if (!taken) return id;
    }
    return id;
}

bool WebHost::OnTouch(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenTouchEvent*>(raw);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds touches that are down but had no part in this event.
        if (!touch.isChanged) continue;
        const glm::vec2 position = ToDrawable(touch.targetX, touch.targetY);
        const int identifier = static_cast<int>(touch.identifier);
        auto known = fingers.find(identifier);
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second start for a touch already down would otherwise take another finger number.
            if (known != fingers.end()) continue;
            const int finger = LowestFreeFinger();
            fingers.emplace(identifier, finger);
            pending.push_back({Pending::Type::Pointer, PointerEvent::Kind::Down, finger, position});
        } else if (known != fingers.end()) {
            // A cancelled touch ends as a lifted one does, or its finger would stay down. Touches
            // forgotten by OnBlur or OnHidden do not get here and stay silent until they start
            // anew.
            const bool lifted = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            pending.push_back({Pending::Type::Pointer, lifted ? PointerEvent::Kind::Up : PointerEvent::Kind::Move,
                               known->second, position});
            if (lifted) fingers.erase(known);
        }
    }
    return true;  // no scrolling, zooming or mouse events made up from the touch
}

bool WebHost::OnMouse(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenMouseEvent*>(raw);
    // Only the left button drags. A press of another is reported as handled, its release is not;
    // moves pass whatever their button field says.
    if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    const glm::vec2 position = ToDrawable(event->targetX, event->targetY);
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        mouseHeld = true;
        pending.push_back({Pending::Type::Pointer, PointerEvent::Kind::Down, PointerEvent::mouseLeft, position});
        return true;
    }
    if (!mouseHeld) return false;  // a mouse without its button held drags nothing
    if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        mouseHeld = false;
        pending.push_back({Pending::Type::Pointer, PointerEvent::Kind::Up, PointerEvent::mouseLeft, position});
    } else {
        pending.push_back({Pending::Type::Pointer, PointerEvent::Kind::Move, PointerEvent::mouseLeft, position});
    }
    return false;
}

bool WebHost::OnKey(int eventType, const void* raw) {
    const auto* event = static_cast<const EmscriptenKeyboardEvent*>(raw);
    const std::optional<Key> key = KeyFromCode(event->code);
    if (!key) return false;  // the browser's own keys (reload, developer tools) keep working
    // A repeat is reported as handled, so the page does not scroll on a held arrow or Space, but
    // no second press is queued.
    if (event->repeat) return true;
    Pending next{Pending::Type::Key};
    next.key = *key;
    next.down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    pending.push_back(next);
    return true;
}

void WebHost::OnHidden(bool hidden) {
    // A hidden tab (another tab, a locked phone) is the app in the background: nothing stays
    // held, and the world pauses until the page shows again.
    if (hidden) pending.push_back({Pending::Type::ReleaseAll});
    // Queued after ReleaseAll, so the world gets the releases before it pauses.
    pending.push_back({hidden ? Pending::Type::Pause : Pending::Type::Resume});
    if (hidden) {
        fingers.clear();
        mouseHeld = false;
    }
}

void WebHost::OnBlur() {
    // Releases after this may go elsewhere. Unlike a hidden page, one that has only lost focus
    // does not pause.
    pending.push_back({Pending::Type::ReleaseAll});
    fingers.clear();
    mouseHeld = false;
}

bool WebHost::PumpEvents(World& world) {
    Input& input = world.GetSystem<Input>();
    // Replayed in order of arrival, so a press and its release between two frames both reach
    // Input.
    for (const Pending& event : pending) {
        switch (event.type) {
            case Pending::Type::Pointer: input.InjectPointer(event.kind, event.pointer, event.position); break;
            case Pending::Type::Key: input.InjectKey(event.key, event.down); break;
            case Pending::Type::ReleaseAll: input.ReleaseAll(); break;
            case Pending::Type::Pause: world.SetApplicationPaused(true); break;
            case Pending::Type::Resume: world.SetApplicationPaused(false); break;
        }
    }
    pending.clear();
    world.SetScreenSize({static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
    return true;  // a page is closed with its tab: the frames just stop
}

bool WebHost::OpenAudio(World& world) {
    auto backend = std::make_unique<WebAudioBackend>();
    if (!backend->Open()) return false;  // the world keeps its silent backend
    world.GetSystem<AudioSystem>().SetBackend(std::move(backend));
    return true;
}

bool WebHost::StepFrame() {
    // An empty function ends the loop as a false result does. Clearing `running` keeps the
    // destructor from cancelling again.
    if (frame && frame()) return true;
    emscripten_cancel_main_loop();
    running = false;
    return false;
}

// Unlike the desktop's, this returns at once, so the function is copied, and whatever it refers to
// has to live on after the call.
void WebHost::RunFrames(const std::function<bool()>& next) {
    frame = next;
    running = true;
    // 0 frames a second: the browser's animation frames set the pace. No simulated endless
    // loop: RunFrames returns, and the page keeps calling.
    emscripten_set_main_loop_arg([](void* user) { Self(user)->StepFrame(); }, this, 0, false);
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
