// engine/host/web_host.h — the host in a browser: the page's canvas with a WebGL2 context
// (GLES 3.0 to the renderer), the page's touches, mouse and keys fed to the world's Input,
// the tab being hidden or shown as the app going to the background and back, and the
// browser's animation frames driving the frame loop; sound goes through Web Audio
// (engine/audio/web_audio_backend.h).
//
// The page's events arrive between frames; they are kept in the order they came and handed
// to Input at the next PumpEvents, so a frame sees them as it sees a desktop's.
//
// RunFrames returns at once: the browser calls the frame on each animation frame from then
// on, so the host and everything the frame uses must live on (the page keeps the program's
// state after main returns).
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/host/host.h"
#include "engine/input/key.h"
#include "engine/input/pointer_event.h"

namespace engine {

class WebHost final : public Host {
public:
    struct Options {
        std::string canvas = "#canvas";  // the CSS selector of the page's canvas
        // Drawable pixels at most this tall: a 3x phone would otherwise render over 3,000 rows.
        int maxDrawableHeight = 1920;
        // When set, the drawable has exactly this many pixels whatever the canvas's size on the
        // page (a capture of a chosen size, as the desktop's --size); the page scales it to fit.
        glm::ivec2 fixedDrawable{0, 0};
    };

    // Makes the WebGL2 context on the canvas and listens to its events; throws
    // std::runtime_error naming what the browser refused (WebGL2 missing, most often).
    explicit WebHost(const Options& options);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    bool IsGles() const override { return true; }
    glm::ivec2 DrawableSize() const override { return drawable; }
    bool PumpEvents(World& world) override;
    // The browser shows the frame when the animation frame's call returns.
    void Present() override {}
    bool OpenAudio(World& world) override;
    void RunFrames(const std::function<bool()>& frame) override;

    // Called by the page's event handlers (html5.h); public only for them.
    void OnResize();
    bool OnTouch(int eventType, const void* touchEvent);
    bool OnMouse(int eventType, const void* mouseEvent);
    bool OnKey(int eventType, const void* keyEvent);
    void OnHidden(bool hidden);
    void OnBlur();
    bool StepFrame();

private:
    struct Pending {
        enum class Type { Pointer, Key, ReleaseAll, Pause, Resume } type;
        PointerEvent::Kind kind = PointerEvent::Kind::Down;
        int pointer = 0;
        glm::vec2 position{0, 0};
        Key key = Key::Count;
        bool down = false;
    };
    // From CSS pixels in the canvas (top-left origin) to drawable pixels from the bottom-left.
    glm::vec2 ToDrawable(double cssX, double cssY) const;
    int LowestFreeFinger() const;

    Options options;
    int context = 0;
    glm::ivec2 drawable{540, 960};
    glm::vec2 cssSize{540, 960};
    std::vector<Pending> pending;
    std::map<int, int> fingers;  // the browser's touch identifier → the game's finger number
    bool mouseHeld = false;
    std::function<bool()> frame;
    bool running = false;
};

}  // namespace engine
