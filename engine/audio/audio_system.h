// engine/audio/audio_system.h — the world's sound: it owns the backend every source plays
// through (the null backend until the runtime opens the mixer), moves the playing sources'
// clocks at the start of each frame and hands their field changes to the backend at its end.
//
//   auto& audio = world.GetSystem<engine::AudioSystem>();
//   if (!audio.OpenMixer()) { /* no device: the run stays silent, and times out the same */ }
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Audio;
    AudioSystem();
    ~AudioSystem() override;

    // Switches to SDL2_mixer on the default device. False (and the reason in the log) when no
    // device opens; the null backend then stays. True at once when already open.
    bool OpenMixer();
    bool MixerOpen() const { return mixerOpen; }
    // Plays through `backend` from now on; sources that are playing carry on in it from where
    // their clocks stand. nullptr goes back to the null backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend; }

    void OnInput(World& world) override;
    void OnRender(World& world) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    // A source that starts playing joins the frame's turns; it leaves them once it stops.
    void AddPlaying(AudioSource& source);

    std::unique_ptr<AudioBackend> backend;
    bool mixerOpen = false;
    // Every source that has been enabled and is not destroyed (the world removes the dead).
    std::vector<AudioSource*> sources;
    // Those playing (paused or not), in the order they started: the only ones a frame visits. A
    // stopped source has no voice and no clock to keep (playing again marks the clock afresh).
    std::vector<AudioSource*> playing;
};

}  // namespace engine
