// engine/host/desktop_host.h — the host on a desktop: an SDL2 window with its GL context
// (desktop_window.h), SDL's events fed to the world's Input, SDL2_mixer for sound, and a plain
// loop for the frames.
#pragma once

#include "engine/host/desktop_window.h"
#include "engine/host/host.h"
#include "engine/host/sdl_input_feed.h"

namespace engine {

class DesktopHost final : public Host {
public:
    // Opens the window; throws std::runtime_error saying why it cannot.
    explicit DesktopHost(const DesktopWindow::Options& options);

    bool IsGles() const override { return window.IsGles(); }
    glm::ivec2 DrawableSize() const override;
    bool PumpEvents(World& world) override;
    void Present() override { window.Swap(); }
    bool OpenAudio(World& world) override;
    void RunFrames(const std::function<bool()>& frame) override;

private:
    DesktopWindow window;
    SdlInputFeed feed;  // closes its controllers before the window goes
};

}  // namespace engine
