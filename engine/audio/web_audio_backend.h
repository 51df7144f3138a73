// engine/audio/web_audio_backend.h — sound in a browser, through the page's Web Audio
// AudioContext (the browser build only; the desktop plays through SDL2_mixer). Each clip becomes
// an AudioBuffer the first time it plays and stays one while the clip lives; each voice is a
// buffer source through a gain node of its own, its pitch the source's playback rate.
//
// Browsers keep a page silent until the player first touches, clicks or presses a key: until
// then (and whenever the browser suspends the context, a hidden tab or a locked phone) voices
// keep their place on a clock of their own and sound from where they stand once the context
// runs, so music starts in step and a shot long over is not heard late. The page reads
// window.deadEndRoadAudio (the context's state, sources started, voices sounding).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend() = default;
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    // Makes the page's AudioContext and listens for the gesture that lets it sound. False, with
    // the reason in the log, when the browser has no Web Audio.
    bool Open();
    bool IsOpen() const { return open; }

    const char* Name() const override { return "Web Audio"; }
    Voice Start(const AudioClipPtr& clip, float volume, float pitch, bool loop, float offsetSeconds) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch, float atSeconds) override;

private:
    // Makes the clip's AudioBuffer unless the page has it; false when the browser refuses it.
    bool Upload(const AudioClip& clip, const AudioClipPtr& owner);

    struct Uploaded {
        std::weak_ptr<AudioClip> clip;
        uint64_t id = 0;
    };
    std::vector<Uploaded> uploaded;  // the page drops a buffer once its clip is gone
    Voice nextVoice = 1;
    bool open = false;
};

}  // namespace engine
