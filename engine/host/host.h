// engine/host/host.h — the one seam between the game and the machine it runs on: the window and
// its GL context, the event pump into the world (fingers, mouse, keys, focus, resizes, pause),
// the sound device, and the driver of the frame loop. The desktop host (SDL2, desktop_host.h)
// is one implementation; a browser or phone host is another of the same shape. Nothing above
// engine/host/ knows which one runs; the game itself never sees either.
//
//   engine::DesktopHost host(options);
//   world.InstallSystem(std::make_unique<engine::GlRenderer>(host.IsGles()));
//   host.OpenAudio(world);
//   host.RunFrames([&] { if (!host.PumpEvents(world)) return false; world.RunFrame(dt); host.Present(); return true; });
#pragma once

#include <functional>

#include <glm/vec2.hpp>

namespace engine {

class World;

// The game's picture in a drawable of `drawable` pixels: all of it while its aspect lies between
// 9:21 and 9:16 (portrait phones), else the widest or tallest portrait picture that fits, centred
// (origin from the drawable's lower left).
struct Picture {
    glm::vec2 origin{0, 0};
    glm::vec2 size{0, 0};
};
Picture FitPortrait(glm::vec2 drawable);

class Host {
public:
    virtual ~Host() = default;

    // Tells the world where its picture is in the drawable as it is now (once a frame: windows
    // change size).
    void FollowDrawable(World& world) const;

    // The GL context is OpenGL ES 3.0 (else desktop GL 3.3 core): the renderer picks its shaders.
    virtual bool IsGles() const = 0;
    // The drawable's size in pixels (larger than the window's on high-density screens).
    virtual glm::ivec2 DrawableSize() const = 0;
    // Hands the pending events to the world: input to its Input, size changes, and the app going
    // to the background and back. False once the player has closed the game.
    virtual bool PumpEvents(World& world) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Plays the world's sound through the machine's device. False (the reason in the log) when
    // there is none: the world keeps its silent backend and runs the same.
    virtual bool OpenAudio(World& world) = 0;
    // Calls `frame` once per displayed frame until it returns false. A desktop host loops; a
    // browser's host hands each call to the page's animation frames.
    virtual void RunFrames(const std::function<bool()>& frame) = 0;
};

}  // namespace engine
