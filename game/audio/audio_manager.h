// game/audio/audio_manager.h — the game's sound effects and its one music track, by clip name
// ("Audios/" + name). Every sound effect plays on a child object of the manager named after
// it, which goes when its clip has played out: switched off and kept for the next sound, so a
// battle's gunfire makes no new objects. The music plays on a child that stays and fades in,
// out to a pause or a stop, and in again. All fades are timed routines of the manager.
//
// BGMChange crossfades from one track to the next (the menus' theme to the battle's loop);
// BGMLayerPlay lays a second track over the music in step with it, which follows the music's
// fades, pauses and end and rises and falls by SetBGMLayerLevel.
// The player's two volume sliders scale everything on top of the fades: sound effects by
// SetSoundVolume, the music by SetMusicVolume, both applied to what is playing at once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

enum class eResType { AB = 0, CLIP = 1 };

class AudioManager final : public engine::Component {
public:
    // Empty until someone asks for it, and again once it is destroyed.
    static inline engine::Ref<AudioManager> Instance;
    static constexpr std::string_view ResourcePath = "Audios/";

    static AudioManager* GetInstance();

    void SoundPlay(std::string_view audioname, bool isLoop = false);
    // Pauses the sound effect started last, whatever the name.
    void SoundPause(std::string_view audioname);
    void SoundAllPause();
    // Stops the first sound effect of that name.
    void SoundStop(std::string_view audioname);
    // No name: the music stops and nothing new plays.
    void BGMPlay(std::optional<std::string> bgmName);
    void BGMPause();
    void BGMStop();
    void BGMReplay();
    void BGMSetVolume(float volume);
    std::string GetBGMName() const;
    // Another track in place of the one playing: the old one fades out over a second while the
    // new one fades in (started paused while the Music switch is off). The track already
    // playing is left as it is.
    void BGMChange(std::string_view bgmName);
    // `name` over the music playing now, from the same moment (so a track made on the same
    // grid plays in step), silent until raised; it replaces any layer before it, and goes when
    // that music goes. Nothing without music or a clip of that name.
    void BGMLayerPlay(std::string_view name);
    // The layer's share of the music's volume, 0 to 1: it moves there over two seconds.
    void SetBGMLayerLevel(float level);
    float GetBGMLayerLevel() const { return layerLevel; }
    // The player's volumes, 0 to 1 (clamped).
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    float GetSoundVolume() const { return soundVolume; }
    float GetMusicVolume() const { return musicVolume; }

    engine::Ref<engine::AudioSource> bgmAudioSource;
    engine::Ref<engine::AudioSource> lastAudioSource;
    engine::Ref<engine::AudioSource> layerAudioSource;
    // Clips by name, once found (a missing one is looked for again, and logged by the loader).
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips;
    bool isPlay = false;

    engine::AudioClipPtr GetAudioClip(std::string_view name, eResType type = eResType::CLIP);
    engine::AudioClipPtr GetResAudioClip(std::string_view name);
    // No name: the object is called "SoundClip"; an empty name stays empty. The name is a view:
    // a sound played every shot makes no string of its own.
    void PlayClip(engine::AudioClipPtr clip, float volume, std::optional<std::string_view> name = std::nullopt,
                  bool isLoop = false);
    void PlayLoopBGMAudioClip(engine::AudioClipPtr clip, float volume = 1.0f,
                              std::optional<std::string> name = std::nullopt);
    void PlayOnceBGMAudioClip(engine::AudioClipPtr clip, std::optional<std::string> name = std::nullopt);

protected:
    void OnCreated() override;
    void OnFrame(float deltaSeconds) override;
    void OnDisabled() override;

private:
    engine::Routine PlayBGMAudioClip(engine::AudioClipPtr clip, bool isloop, std::string name);
    engine::Routine FadeOut(engine::Ref<engine::AudioSource> source);
    engine::Routine PauseBGM();
    engine::Routine StopBGM();
    engine::Routine ReplayBGM();
    // A played-out sound's object leaves the hierarchy's live sounds: off, nameless, kept.
    void PutAway(engine::SceneObject& sound);
    // One-shot sounds under way and the game time their clips end at; stopping the manager's
    // routines (new music) forgets them, and those sounds then stay.
    struct Playing {
        engine::Ref<engine::SceneObject> object;
        double ends;
    };
    std::vector<Playing> playing;
    std::vector<engine::Ref<engine::SceneObject>> spare;  // put-away sound objects
    // Tracks replaced by BGMChange, fading out on the frame clock whatever the routines do.
    struct Leaving {
        engine::Ref<engine::AudioSource> source;
        float level;
    };
    std::vector<Leaving> leaving;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    // The music source's volume for a fade level.
    float MusicLevel(float fade) const { return fade * musicVolume; }
    void FadeLeaving(float deltaSeconds);
    // The layer takes its music's pause and volume, and goes with it.
    void FollowMusic(float deltaSeconds);
    engine::Ref<engine::AudioSource> layerMusic;  // the music the layer was started over
    float layerLevel = 0.0f;
    float layerTarget = 0.0f;
};

}  // namespace game
