#include "engine/audio/audio_clips.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/res/assets.h"

namespace engine {
namespace {

std::mutex cacheMutex;
// Keyed by assets folder and path. A broken file is kept as nullptr so it is reported once.
std::map<std::string, AudioClipPtr, std::less<>> cache;

}  // namespace

AudioClipPtr AudioClips::Load(std::string_view path) {
    const Assets* assets = Assets::Current();
    return assets ? Load(*assets, path) : nullptr;
}

AudioClipPtr AudioClips::Load(const Assets& assets, std::string_view path) {
    const std::string key = assets.Root().string() + "|" + std::string(path);
    std::lock_guard lock(cacheMutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = assets.Locate(path, {".wav", ".ogg"});
    if (!file) return nullptr;  // not cached: the file may be written later
    AudioClipPtr clip = AudioClip::FromFile(*file, std::string(path));
    cache.emplace(key, clip);
    return clip;
}

void AudioClips::Clear() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
}

}  // namespace engine
