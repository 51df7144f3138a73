// engine/audio/mixer_audio_backend.h — sound through SDL2_mixer. Each voice plays on a mixer
// channel of its own (more channels are added when all are busy). Clips are converted to the
// device's format once per pitch, with pitch rounded to steps of 0.05: playing a clip resampled
// from a faster or slower rate is what a change of pitch sounds like.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr float pitchStep = 0.05f;
    static constexpr int initialChannels = 32;
    static constexpr int maximumChannels = 256;

    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Opens the default sound device (SDL_AUDIODRIVER picks the driver); starts SDL's audio
    // part first if nobody has. False, with the reason in the log, when no device opens; only
    // one backend of the process can hold the device.
    bool Open();
    // Halts every voice and closes the device; stops SDL's audio part if Open started it.
    void Close();
    bool IsOpen() const;
    int DeviceFrequency() const;
    int ChannelCount() const;
    // The voice is sounding now (not paused, not played out, not stopped).
    bool IsVoiceSounding(Voice voice) const;
    // Voices sounding now.
    int SoundingCount() const;

    const char* Name() const override { return "SDL2_mixer"; }
    Voice Start(const AudioClipPtr& clip, float volume, float pitch, bool loop, float offsetSeconds) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch, float atSeconds) override;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
