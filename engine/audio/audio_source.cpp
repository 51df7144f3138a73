#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Float sums of frame times land a hair short of a clip's length; the clock's waits allow the
// same, so a wait of the clip's length and the clip's end fall in the same frame.
constexpr double timeTolerance = 1e-9;

}  // namespace

void RegisterAudioComponents() {
    ComponentRegistry::Global()
        .Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + Object().Path() + "': cannot play while inactive");
        return;
    }
    DropVoice();
    playing = clip != nullptr;
    playingClip = clip ? clip->Id() : 0;
    paused = false;
    time = 0;
    clockMark = GetWorld().Time();
    wantsVoice = playing;
    if (playing) {
        AudioSystem& system = GetWorld().GetSystem<AudioSystem>();
        if (!registered) {
            system.Add(*this);
            registered = true;
        }
        system.AddPlaying(*this);
    }
    UpdateVoice();
}

void AudioSource::Pause() {
    if (!playing || paused) return;
    paused = true;
    UpdateVoice();
}

void AudioSource::UnPause() {
    if (!playing || !paused) return;
    paused = false;
    // Game time that passed while paused must not count, so counting restarts from now.
    clockMark = GetWorld().Time();
    UpdateVoice();
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    time = 0;
    DropVoice();
}

bool AudioSource::IsPlaying() const { return playing && !paused && active; }

void AudioSource::OnEnabled() {
    active = true;
    clockMark = GetWorld().Time();
    // Registration happens once and lasts through later disabling; OnDestroyed undoes it.
    if (!registered) {
        GetWorld().GetSystem<AudioSystem>().Add(*this);
        registered = true;
    }
    if (!playing && playOnAwake) {
        Play();
        return;
    }
    UpdateVoice();
}

void AudioSource::OnDisabled() {
    active = false;
    UpdateVoice();
}

void AudioSource::OnDestroyed() {
    Stop();
    if (registered)
        if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>()) system->Remove(*this);
    registered = false;
}

void AudioSource::OnApplicationPaused(bool isPaused) {
    appPaused = isPaused;
    UpdateVoice();
}

void AudioSource::Advance(double now) {
    const double elapsed = now - clockMark;
    // The mark moves even when the source is paused or inactive, so that time is discarded and not
    // added in one jump later.
    clockMark = now;
    if (!playing || paused || !active || !clip) return;
    time += elapsed * ClampedPitch();
    const double length = clip->Length();
    if (time + timeTolerance < length) return;
    if (!loop) {
        // Stop also resets `time` to 0 and drops the voice.
        Stop();
    } else if (length <= 0) {
        // A looped clip of no length would keep the loop below from ever ending.
        time = 0;
    } else {
        while (time + timeTolerance >= length) time -= length;
        // The loop above keeps the overshoot: with length 0.5, a time of 1.2 becomes 0.2. The
        // tolerance lets it subtract from a time just short of the length, which leaves a tiny
        // negative value to lift to 0.
        time = std::max(time, 0.0);
    }
}

void AudioSource::SyncVoice() {
    if (playing && (!clip || clip->Id() != playingClip)) {
        Stop();  // another clip: the old one's place in it means nothing now
        return;
    }
    // Most sources are silent most frames: those are done before the system is looked up.
    if (voice == AudioBackend::noVoice) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (loop != voiceLoop) {
        // A backend loops from the start of a voice: begin again where the clock stands.
        DropVoice();
        wantsVoice = true;
        UpdateVoice();
        return;
    }
    if (const float v = AudibleVolume(); v != voiceVolume) {
        backend->SetVolume(voice, v);
        voiceVolume = v;
    }
    if (const float p = ClampedPitch(); p != voicePitch) {
        backend->SetPitch(voice, p, Time());
        voicePitch = p;
    }
}

void AudioSource::UpdateVoice() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (!playing) {
        DropVoice();
        return;
    }
    // All three conditions must allow sound, so ending one kind of pause does not resume a voice
    // that another still holds.
    const bool sounding = !paused && active && !appPaused;
    if (voice == AudioBackend::noVoice) {
        // A voice starts only once it is to be heard: nothing sounds before it is paused.
        if (sounding && wantsVoice) StartVoice(*backend);
        return;
    }
    if (sounding && voicePaused) {
        backend->Resume(voice);
        voicePaused = false;
    } else if (!sounding && !voicePaused) {
        backend->Pause(voice);
        voicePaused = true;
    }
}

// Remembers the values it sends, so that SyncVoice later passes on only differences. Starting at
// Time() puts a delayed voice where the clock stands.
void AudioSource::StartVoice(AudioBackend& backend) {
    wantsVoice = false;  // one attempt: a clip the device cannot take stays silent
    voiceVolume = AudibleVolume();
    voicePitch = ClampedPitch();
    voiceLoop = loop;
    voicePaused = false;
    voice = backend.Start(clip, voiceVolume, voicePitch, voiceLoop, Time());
}

void AudioSource::DropVoice() {
    if (voice != AudioBackend::noVoice)
        if (AudioBackend* backend = Backend()) backend->Stop(voice);
    voice = AudioBackend::noVoice;
    voicePaused = false;
}

// The lower bound keeps the clock moving forward: a pitch of 0 or below runs at 0.05.
float AudioSource::ClampedPitch() const { return std::clamp(pitch, minimumPitch, maximumPitch); }

float AudioSource::AudibleVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = GetWorld().FindSystem<AudioSystem>();
    return system ? &system->Backend() : nullptr;
}

}  // namespace engine
