/*
 * Hands out voice numbers without playing anything; a null clip gets noVoice, as in the mixer
 * backend.
 */
#include "engine/audio/null_audio_backend.h"

namespace engine {

AudioBackend::Voice NullAudioBackend::Start(const AudioClipPtr& clip, float, float, bool, float) {
    if (!clip) return noVoice;
    const Voice voice = next++;
    if (next == noVoice) next = 1;
    return voice;
}

}  // namespace engine
