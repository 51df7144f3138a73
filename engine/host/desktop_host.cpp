/*
 * Joins the SDL window, the input feed and the mixer into one host: each event the window polls is
 * passed on to the feed, and a blocking loop runs frames until one returns false.
 */
#include "engine/host/desktop_host.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/world.h"

namespace engine {

DesktopHost::DesktopHost(const DesktopWindow::Options& options) : window(options) {}

glm::ivec2 DesktopHost::DrawableSize() const {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    return {w, h};
}

bool DesktopHost::PumpEvents(World& world) {
    return window.PumpEvents(world, [this, &world](const SDL_Event& event) { feed.Handle(world, event); });
}

bool DesktopHost::OpenAudio(World& world) { return world.GetSystem<AudioSystem>().OpenMixer(); }

void DesktopHost::RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace engine
