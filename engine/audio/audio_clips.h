// engine/audio/audio_clips.h — audio clips by resource path ("Audios/Handgun" is
// Audios/Handgun.wav, else Audios/Handgun.ogg, under the assets folder), each decoded once and
// shared for the whole run.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

class Assets;

class AudioClips {
public:
    // From the current assets. nullptr when there is no such file (quietly: a missing sound
    // plays nothing) or when the file is broken (with an error naming it, logged once).
    static AudioClipPtr Load(std::string_view path);
    static AudioClipPtr Load(const Assets& assets, std::string_view path);
    // Forgets every loaded clip (sources keep theirs).
    static void Clear();
};

}  // namespace engine
