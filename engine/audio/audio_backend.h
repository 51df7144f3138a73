// engine/audio/audio_backend.h — what actually makes sound. Sources keep their own time on the
// game clock and only tell a backend to start, pause, resume and stop voices and to change
// their volume and pitch, so a run behaves the same with sound as without.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioBackend {
public:
    using Voice = uint32_t;  // 0 is no voice
    static constexpr Voice noVoice = 0;

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // Plays `clip` from `offsetSeconds` into it (clip time), at `volume` (0..1) and `pitch`
    // (1 is as recorded; it changes speed and tone together), looped or once. noVoice when it
    // cannot be played; the source then plays on, silent.
    virtual Voice Start(const AudioClipPtr& clip, float volume, float pitch, bool loop, float offsetSeconds) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // `atSeconds` is where the source's clock stands, for a backend that has to restart.
    virtual void SetPitch(Voice voice, float pitch, float atSeconds) = 0;
};

}  // namespace engine
