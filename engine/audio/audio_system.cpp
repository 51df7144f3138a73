/*
 * Keeps a list of enabled sources and a shorter one of those playing, and takes the playing ones
 * through each frame: OnInput advances their clocks, OnRender passes field changes to the backend
 * and then drops the stopped ones. Changing the backend goes over the full list, since a voice
 * number means something only to the backend that gave it out.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/null_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem() : backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    // The world destroys its sources first; any left only lose their voices with the backend.
    for (AudioSource* source : sources) source->voice = AudioBackend::noVoice;
}

bool AudioSystem::OpenMixer() {
    if (mixerOpen) return true;
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) return false;
    SetBackend(std::move(mixer));
    // Set after SetBackend, which clears the flag for whatever backend it installs.
    mixerOpen = true;
    return true;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    // The voices are stopped while the backend that owns them still exists.
    for (AudioSource* source : sources) source->DropVoice();
    backend = next ? std::move(next) : std::make_unique<NullAudioBackend>();
    mixerOpen = false;
    for (AudioSource* source : sources) {
        // The attempt on the old backend cleared this flag; without it UpdateVoice would start
        // nothing. A paused source keeps it until it resumes.
        source->wantsVoice = source->playing;
        source->UpdateVoice();
    }
}

void AudioSystem::OnInput(World& world) {
    const double now = world.Time();
    for (size_t i = 0; i < playing.size(); ++i) playing[i]->Advance(now);
}

void AudioSystem::OnRender(World&) {
    for (size_t i = 0; i < playing.size(); ++i) playing[i]->SyncVoice();
    // Those that stopped since (their clip ended, or code stopped them) leave the turns; one
    // stopped and played again in between stays, in its place.
    std::erase_if(playing, [](AudioSource* source) {
        if (source->playing) return false;
        source->inPlayingTurns = false;
        return true;
    });
}

void AudioSystem::OnComponentDestroyed(Component& component) {
    if (component.SystemParts() & Component::AudioSourcePart) Remove(static_cast<AudioSource&>(component));
}

void AudioSystem::Add(AudioSource& source) {
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    sources.erase(std::remove(sources.begin(), sources.end(), &source), sources.end());
    if (source.inPlayingTurns) playing.erase(std::remove(playing.begin(), playing.end(), &source), playing.end());
    source.inPlayingTurns = false;
}

void AudioSystem::AddPlaying(AudioSource& source) {
    // The flag keeps a source from being listed twice when it is played again before OnRender has
    // dropped it.
    if (source.inPlayingTurns) return;
    source.inPlayingTurns = true;
    playing.push_back(&source);
}

}  // namespace engine
