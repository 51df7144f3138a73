// engine/audio/audio_source.h — plays a clip from a scene object.
//
// The source keeps its own time on the game clock: while playing, Time() advances by the
// frame's game time × pitch; a clip played once ends when its time reaches its length (the
// source then stands stopped at time 0); a looped one wraps. The backend only makes the sound,
// so code that waits a clip's length and then destroys the object behaves the same headless
// and with sound.
//
// A source on an inactive object is silent and its time stands still: deactivating the object
// pauses the voice (IsPlaying() reads false meanwhile, IsPaused() keeps what Pause set), and
// activating it again carries on where it was. A source that was not playing and has
// playOnAwake set starts from the beginning each time it becomes active.
//
// Fields may be changed at any time; volume, pitch, loop and mute reach the sound at the end of
// the frame. Giving a playing source another clip stops it, as the old clip's time means
// nothing for the new one. Template fields: "clip" (a resource path such as "Audios/Handgun"),
// "volume", "pitch", "loop", "playOnAwake", "mute".
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
public:
    unsigned SystemParts() const override { return AudioSourcePart; }
    // Pitch is kept in this range, on the clock and in the sound alike.
    static constexpr float minimumPitch = 0.05f;
    static constexpr float maximumPitch = 4.0f;

    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;  // silent, still playing on the clock

    // From the beginning. Refused (with a warning) while the object is inactive; nothing plays
    // without a clip.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing, not paused, and on an active object.
    bool IsPlaying() const;
    bool IsPaused() const { return playing && paused; }
    // Seconds into the clip.
    float Time() const { return static_cast<float>(time); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnApplicationPaused(bool paused) override;

private:
    friend class AudioSystem;

    // The audio system's turns: at the start of each frame, and at its end.
    void Advance(double now);
    void SyncVoice();
    // Brings the voice in line with the state: started, paused, resumed or dropped.
    void UpdateVoice();
    void StartVoice(AudioBackend& backend);
    void DropVoice();
    float ClampedPitch() const;
    float AudibleVolume() const;
    AudioBackend* Backend() const;

    bool playing = false;
    bool paused = false;
    bool active = false;     // between OnEnabled and OnDisabled
    bool appPaused = false;  // the host put the application to the background
    bool registered = false;
    bool inPlayingTurns = false;  // in the audio system's list of playing sources
    double time = 0;
    double clockMark = 0;      // game time up to which `time` is counted
    uint64_t playingClip = 0;  // the Id of the clip Play started

    AudioBackend::Voice voice = AudioBackend::noVoice;
    bool wantsVoice = false;  // start a voice once the source sounds (cleared by each attempt)
    bool voicePaused = false;
    float voiceVolume = 0;
    float voicePitch = 1;
    bool voiceLoop = false;
};

void RegisterAudioComponents();

}  // namespace engine
