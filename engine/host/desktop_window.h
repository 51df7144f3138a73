// engine/host/desktop_window.h — the desktop host's window: an SDL window in portrait
// (540 x 960 unless told), resizable, with a GL 3.3 core context (GLES 3.0 when that is all
// there is), vsync, and F11 for full screen. Without a display it can draw into SDL's
// offscreen driver, for screenshots.
#pragma once

#include <functional>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;

class DesktopWindow {
public:
    struct Options {
        std::string title = "Dead End Road";
        int width = 540, height = 960;
        bool offscreen = false;  // SDL's offscreen driver: no display needed
        bool vsync = true;
    };

    // Opens the window and its GL context; throws std::runtime_error saying why it cannot.
    explicit DesktopWindow(const Options& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // True when a display is there to open a window on.
    static bool DisplayAvailable();
    // A message box with the error that ends the game (a broken table); false when none could
    // be shown (no display), so the caller still says it on the terminal.
    static bool ShowFatalError(const std::string& message);

    bool IsGles() const { return gles; }
    // Drawable size in pixels (larger than the window's size on high-density screens).
    void DrawableSize(int& width, int& height) const;

    // Handles the pending events: each goes to `onEvent` (input), window changes and
    // pause / resume go to the world. Returns false once the user closed the window.
    bool PumpEvents(World& world, const std::function<void(const SDL_Event&)>& onEvent);
    void Swap();
    void ToggleFullscreen();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool gles = false;
    bool initialisedVideo = false;
};

}  // namespace engine
