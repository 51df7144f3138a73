/*
 * Opens an SDL window with a GL context, trying desktop GL 3.3 core first and GLES 3.0 second, and
 * turns SDL's events into the world's pause state and screen size. The constructor either ends
 * with a window and context or throws. PumpEvents acts on each event itself first, then hands it
 * on, and once the queue is empty gives the world the current drawable size.
 */
#include "engine/host/desktop_window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/render_world.h"
#include "engine/scene/world.h"

namespace engine {

bool DesktopWindow::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool DesktopWindow::ShowFatalError(const std::string& message) {
    if (!DisplayAvailable()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dead End Road", message.c_str(), nullptr) == 0;
}

DesktopWindow::DesktopWindow(const Options& options) {
    // Read when the video system starts, so it has to be set before the init below.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("the video system does not start: ") + SDL_GetError());
        // Only a video system started here is shut down here; one that was already running belongs
        // to someone else.
        initialisedVideo = true;
    }
    // Game controllers: plugged in now or later, they arrive as events (Input handles them).
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Touches are touches; the mouse is the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The attributes shape the window as well as the context, so they come before SDL_CreateWindow
    // and each try needs a window of its own. A failed try leaves none behind.
    auto attempt = [&](int profile, int major, int minor) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (context) return true;
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    };
    if (!attempt(SDL_GL_CONTEXT_PROFILE_CORE, 3, 3)) {
        gles = true;
        if (!attempt(SDL_GL_CONTEXT_PROFILE_ES, 3, 0)) {
            // Copied before the shutdown, which could change SDL's error text. The shutdown is
            // done by hand because a constructor that throws gets no destructor call.
            const std::string why = SDL_GetError();
            if (initialisedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no GL 3.3 or GLES 3.0 window can be opened: " + why);
        }
    }
    // SDL starts with text input on; the game's input fields turn it on while they are focused.
    SDL_StopTextInput();
    // Acts on the current context, which SDL_GL_CreateContext has just made current. Without vsync
    // the game still runs.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info(std::string("vsync is not available: ") + SDL_GetError());
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it draws to, and both before the video system.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (initialisedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void DesktopWindow::ToggleFullscreen() {
    // From the state the window is in now, as SDL has it from the window system's own events: a
    // window manager may have made it full screen or taken it out again without F11.
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool DesktopWindow::PumpEvents(World& world, const std::function<void(const SDL_Event&)>& onEvent) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            // The loop goes on, so events queued behind the quit are still handled before false is
            // returned.
            case SDL_QUIT: open = false; break;
            case SDL_APP_WILLENTERBACKGROUND: world.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: world.SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    world.SetApplicationPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    world.SetApplicationPaused(false);
                break;
            case SDL_KEYDOWN:
                // Without the repeat check a held F11 would flip the window back and forth.
                if (event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) ToggleFullscreen();
                break;
            default: break;
        }
        if (onEvent) onEvent(event);
    }
    // Asked afresh on every pump, so a resize or F11 needs no case of its own above to reach the
    // world.
    int w = 0, h = 0;
    DrawableSize(w, h);
    world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    return open;
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace engine
