// engine/audio/null_audio_backend.h — the backend of headless runs and machines without a
// sound device: it plays nothing and keeps nothing; sources keep time all the same.
#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    Voice Start(const AudioClipPtr& clip, float volume, float pitch, bool loop, float offsetSeconds) override;
    void Pause(Voice) override {}
    void Resume(Voice) override {}
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPitch(Voice, float, float) override {}

private:
    Voice next = 1;
};

}  // namespace engine
