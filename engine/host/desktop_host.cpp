#include "engine/host/desktop_host.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"

namespace engine {

DesktopHost::DesktopHost(const DesktopWindow::Options& options) : window(options) {}

glm::ivec2 DesktopHost::DrawableSize() const {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    return {w, h};
}

bool DesktopHost::PumpEvents(World& world) {
    Input& input = world.GetSystem<Input>();
    return window.PumpEvents(world, [&input](const SDL_Event& event) { input.HandleSdlEvent(event); });
}

bool DesktopHost::OpenAudio(World& world) { return world.GetSystem<AudioSystem>().OpenMixer(); }

void DesktopHost::RunFrames(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

}  // namespace engine
