/*
 * Plays sound effects and background music as child objects that carry an AudioSource. An effect
 * goes from SoundPlay through PlayClip into playing; OnFrame moves it to spare when its time is
 * up, and a later PlayClip uses it again. Music starts in the routine PlayBGMAudioClip, and the
 * fade routines share PlayerSystem::Volume as the current track's level, so BGMPlay, BGMPause and
 * BGMStop end the running routines before starting their own. BGMChange crossfades instead: the
 * old track moves to leaving and fades there on a level of its own. A layer track takes its volume
 * and its end from the music it was started over.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>

#include "engine/audio/audio_clips.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/core/player_system.h"
#include "game/core/survivor_singleton.h"

namespace game {
namespace {

// The game never changes the time scale; waits are in plain game time.
constexpr float timeScale = 1.0f;
// Room in a sound object's name: the longest clip name is 24 characters.
constexpr size_t SoundNameRoom = 48;

}  // namespace

AudioManager* AudioManager::GetInstance() { return GetOrCreateSurvivor(Instance, "AudioManager"); }

void AudioManager::OnCreated() {
    Instance = engine::Ref<AudioManager>(this);
    // Room for a battle's worth of sounds at once, so a shot's sound and its putting away
    // allocate nothing.
    constexpr size_t SoundsAtOnce = 64;
    playing.reserve(SoundsAtOnce);
    spare.reserve(SoundsAtOnce);
}

engine::AudioClipPtr AudioManager::GetAudioClip(std::string_view name, eResType type) {
    // Packed archives are not part of this game: only stored clips load.
    return type == eResType::CLIP ? GetResAudioClip(name) : nullptr;
}

// A name that fails to load is not remembered, so it is looked up again at the next call.
engine::AudioClipPtr AudioManager::GetResAudioClip(std::string_view name) {
    // Each clip is looked up once: a battle plays the same few dozen names many times a second.
    if (auto known = clips.find(name); known != clips.end()) return known->second;
    engine::AudioClipPtr clip = engine::AudioClips::Load(std::string(ResourcePath) + std::string(name));
    if (clip) clips.emplace(std::string(name), clip);
    return clip;
}

// The clip's name also becomes the sound object's name, which is how SoundStop finds it.
void AudioManager::SoundPlay(std::string_view audioname, bool isLoop) {
    if (PlayerSystem::IsSoundOff) return;
    engine::AudioClipPtr clip = GetAudioClip(audioname);
    if (!clip) return;
    PlayClip(clip, 1, audioname, isLoop);
}

// A looping sound gets no entry in playing, so OnFrame never puts it away; it lasts until
// something stops or destroys it.
void AudioManager::PlayClip(engine::AudioClipPtr clip, float volume, std::optional<std::string_view> name, bool isLoop) {
    if (!clip) return;
    engine::SceneObject* sound = nullptr;
    engine::AudioSource* source = nullptr;
    // Takes spares from the back until one is usable. Those destroyed, moved to another parent or
    // without their AudioSource are dropped for good, and if none is left a new object is made
    // below.
    while (!spare.empty() && !sound) {
        engine::SceneObject* kept = spare.back().Get();
        spare.pop_back();
        if (!kept || kept->IsDestroying() || kept->Parent() != &Object()) continue;
        source = kept->GetComponent<engine::AudioSource>();
        if (!source) continue;
        sound = kept;
        sound->SetName(name ? *name : "SoundClip");
        sound->SetAsLastSibling();  // the newest sound is the last child, as a new one would be
        sound->SetActive(true);
    }
    if (!sound) {
        // Its name has room for any sound's, so a spare renamed for the next sound never takes
        // the heap (a long name does where the standard library's in-place buffer is short).
        std::string named;
        named.reserve(SoundNameRoom);
        named.assign(name ? *name : "SoundClip");
        sound = GetWorld().CreateObject(std::move(named), &Object());
        source = sound->AddComponent<engine::AudioSource>();
    }
    // The end is fixed in world time: a clip of 0.5 s started at 10.0 ends at 10.5.
    if (!isLoop) playing.push_back({engine::Ref<engine::SceneObject>(sound), GetWorld().Time() + clip->Length() * timeScale});
    // A spare still has the settings of its last sound, so each of them is set again before Play.
    source->pitch = 1;
    source->volume = volume * soundVolume;
    source->clip = clip;
    source->loop = isLoop;
    source->Play();
    lastAudioSource = engine::Ref<engine::AudioSource>(source);
}

// Leaving tracks fade before the layer follows, so a layer over a leaving track sees this frame's
// volume, or its destruction, at once.
void AudioManager::OnFrame(float deltaSeconds) {
    if (!leaving.empty()) FadeLeaving(deltaSeconds);
    if (layerAudioSource) FollowMusic(deltaSeconds);
    if (playing.empty()) return;
    const double now = GetWorld().Time();
    // A small tolerance keeps float sums of frame times from missing a clip's end by a hair.
    for (size_t i = 0; i < playing.size();) {
        engine::SceneObject* sound = playing[i].object.Get();
        // With an end of 10.5, a clock at 10.4999999995 already counts as there. An entry whose
        // object is gone falls through too and is dropped without being put away.
        if (sound && now + 1e-9 < playing[i].ends) {
            ++i;
            continue;
        }
        if (sound && !sound->IsDestroying()) PutAway(*sound);
        // The last entry fills the gap, and i stays put so that the entry moved in is looked at
        // next. Order in the list carries no meaning.
        playing[i] = playing.back();
        playing.pop_back();
    }
}

// With the ends forgotten, OnFrame no longer puts these sounds away; their objects stay as they
// are.
void AudioManager::OnDisabled() { playing.clear(); }

// Each track loses 1 of level a second, so one that left at 0.6 is destroyed after about 0.6 s.
// This runs apart from the routines, so stopping those does not halt it.
void AudioManager::FadeLeaving(float deltaSeconds) {
    for (size_t i = 0; i < leaving.size();) {
        Leaving& track = leaving[i];
        track.level -= deltaSeconds;
        engine::AudioSource* source = track.source.Get();
        if (source && track.level > 0) {
            source->volume = MusicLevel(track.level);
            ++i;
            continue;
        }
        if (source && !source->Object().IsDestroying()) GetWorld().Destroy(&source->Object());
        leaving[i] = leaving.back();
        leaving.pop_back();
    }
}

// Asking for the track already playing changes nothing, so it does not start over. For another
// name the old track goes even when the new clip cannot be loaded, which leaves no current music.
void AudioManager::BGMChange(std::string_view bgmName) {
    engine::AudioSource* old = bgmAudioSource.Get();
    if (old && old->clip && old->clip->Name() == bgmName) return;
    engine::AudioClipPtr clip = GetAudioClip(bgmName);
    if (old) {
        // A paused track (Music off) has nothing to fade.
        if (old->IsPaused() || PlayerSystem::Volume <= 0)
            GetWorld().Destroy(&old->Object());
        else
            leaving.push_back({bgmAudioSource, PlayerSystem::Volume});
        bgmAudioSource.Reset();
    }
    PlayerSystem::Volume = 0;
    if (!clip) return;
    isPlay = true;
    // Only the music's own fades go: the sound effects keep their ends.
    for (const char* fade : {"PlayBGMAudioClip", "PauseBGM", "StopBGM", "ReplayBGM"}) StopRoutine(fade);
    StartRoutine(PlayBGMAudioClip(clip, true, "LoopSound"), "PlayBGMAudioClip");
}

// Replaces any earlier layer and needs current music to sit on; without it no layer is made. The
// layer starts silent and FollowMusic raises it toward layerTarget, which is kept from one layer
// to the next.
void AudioManager::BGMLayerPlay(std::string_view name) {
    if (engine::AudioSource* old = layerAudioSource.Get()) GetWorld().Destroy(&old->Object());
    layerAudioSource.Reset();
    layerLevel = 0;
    engine::AudioSource* music = bgmAudioSource.Get();
    if (!music) return;
    engine::AudioClipPtr clip = GetAudioClip(name);
    if (!clip) return;
    engine::SceneObject* layer = GetWorld().CreateObject("LayerSound", &Object());
    engine::AudioSource* source = layer->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->pitch = 1;
    source->volume = 0;
    source->Play();
    if (music->IsPaused()) source->Pause();
    layerAudioSource = engine::Ref<engine::AudioSource>(source);
    // The layer is tied to this very track, not to whatever is current: after a BGMChange it fades
    // out with the old music.
    layerMusic = bgmAudioSource;
}

void AudioManager::SetBGMLayerLevel(float level) { layerTarget = std::clamp(level, 0.0f, 1.0f); }

// Called only while the layer's source exists, as OnFrame checks; the layer is used here without a
// null test.
void AudioManager::FollowMusic(float deltaSeconds) {
    engine::AudioSource* layer = layerAudioSource.Get();
    engine::AudioSource* music = layerMusic.Get();
    // Music neither playing nor paused has ended or been stopped, and the layer goes with it.
    if (!music || music->Object().IsDestroying() || (!music->IsPlaying() && !music->IsPaused())) {
        if (!layer->Object().IsDestroying()) GetWorld().Destroy(&layer->Object());
        layerAudioSource.Reset();
        layerMusic.Reset();
        layerLevel = 0;
        return;
    }
    constexpr float risePerSecond = 0.5f;
    const float step = risePerSecond * deltaSeconds;
    // Moves by at most one step and stops exactly at the target. From 0 to 1 takes 2 s; at level
    // 0.5 over music at volume 0.8 the layer plays at 0.4.
    layerLevel = layerLevel < layerTarget ? std::min(layerTarget, layerLevel + step) : std::max(layerTarget, layerLevel - step);
    if (music->IsPaused() && !layer->IsPaused()) layer->Pause();
    if (!music->IsPaused() && layer->IsPaused()) layer->UnPause();
    layer->volume = layerLevel * music->volume;
}

void AudioManager::SetSoundVolume(float volume) {
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
    // Every effect plays at full volume, so those under way simply take the new one.
    engine::SceneObject& self = Object();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        engine::SceneObject* child = self.Child(i);
        auto* source = child->GetComponent<engine::AudioSource>();
        // Inactive children are spares, which get their volume in PlayClip when used again. The
        // music, the layer and the leaving tracks are children too but do not follow the effects'
        // volume.
        if (!source || !child->ActiveSelf() || source == bgmAudioSource.Get() || source == layerAudioSource.Get()) continue;
        if (std::any_of(leaving.begin(), leaving.end(), [&](const Leaving& l) { return l.source.Get() == source; })) continue;
        source->volume = soundVolume;
    }
}

// The layer needs no update here, because FollowMusic works its volume out from the music's each
// frame.
void AudioManager::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (engine::AudioSource* source = bgmAudioSource.Get()) source->volume = MusicLevel(PlayerSystem::Volume);
    for (const Leaving& track : leaving)
        if (engine::AudioSource* source = track.source.Get()) source->volume = MusicLevel(track.level);
}

// The object stays a child but inactive, which makes SoundStop and SetSoundVolume pass over it.
// The caller removes its entry from playing.
void AudioManager::PutAway(engine::SceneObject& sound) {
    if (auto* source = sound.GetComponent<engine::AudioSource>()) source->Stop();
    sound.SetActive(false);
    sound.SetName("");
    spare.emplace_back(&sound);
}

// The name is ignored: the source paused is the one PlayClip started last.
void AudioManager::SoundPause(std::string_view) {
    if (engine::AudioSource* last = lastAudioSource.Get()) last->Pause();
}

// Covers the sources of the whole world, music included, not just this object's children.
void AudioManager::SoundAllPause() {
    for (engine::AudioSource* source : GetWorld().FindComponents<engine::AudioSource>())
        if (source->IsActiveAndEnabled()) source->Pause();
}

// Stops one sound per call. Children stand in the order they were started, so the oldest of that
// name goes first, and skipping those being destroyed lets a second call reach the next one.
void AudioManager::SoundStop(std::string_view audioname) {
    for (size_t i = 0; i < Object().ChildCount(); ++i) {
        engine::SceneObject* child = Object().Child(i);
        if (child->Name() == audioname && child->ActiveSelf() && !child->IsDestroying()) {
            GetWorld().Destroy(child);
            return;
        }
    }
}

// Cuts the old music off without a fade; no name means just that. Volume is kept unless music is
// off, so after a track at level 1 the new one starts at full level, where BGMChange would begin
// from 0.
void AudioManager::BGMPlay(std::optional<std::string> bgmName) {
    if (PlayerSystem::IsMusicOff) PlayerSystem::Volume = 0;
    if (engine::AudioSource* old = bgmAudioSource.Get()) {
        GetWorld().Destroy(&old->Object());
        bgmAudioSource.Reset();
    }
    if (!bgmName) return;
    engine::AudioClipPtr clip = GetAudioClip(*bgmName);
    if (!clip) return;
    isPlay = true;
    // Every routine goes, the sound effects' ends too (their objects then stay).
    StopAllRoutines();
    playing.clear();
    StartRoutine(PlayBGMAudioClip(clip, true, "LoopSound"), "PlayBGMAudioClip");
}

// The float is ignored; the track's level comes from PlayerSystem::Volume.
void AudioManager::PlayLoopBGMAudioClip(engine::AudioClipPtr clip, float, std::optional<std::string> name) {
    StartRoutine(PlayBGMAudioClip(clip, true, name ? *name : "LoopSound"), "PlayBGMAudioClip");
}

void AudioManager::PlayOnceBGMAudioClip(engine::AudioClipPtr clip, std::optional<std::string> name) {
    StartRoutine(PlayBGMAudioClip(clip, false, name ? *name : "BGMSound"), "PlayBGMAudioClip");
}

// The clip and name are taken by value because the routine outlives the call that started it.
engine::Routine AudioManager::PlayBGMAudioClip(engine::AudioClipPtr clip, bool isloop, std::string name) {
    if (!clip) co_return;
    engine::SceneObject* music = GetWorld().CreateObject(name, &Object());
    engine::AudioSource* source = music->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = isloop;
    source->pitch = 1;
    source->volume = MusicLevel(PlayerSystem::Volume);
    source->Play();
    bgmAudioSource = engine::Ref<engine::AudioSource>(source);
    // With music off the track is made but held paused at its start, ready for BGMReplay to
    // resume.
    if (PlayerSystem::IsMusicOff) {
        source->Pause();
        co_return;
    }
    // Kept apart from bgmAudioSource, which may come to name another track during the rise, and
    // tested each frame because the track can be destroyed meanwhile.
    engine::Ref<engine::AudioSource> held = bgmAudioSource;
    // Rises by 1 a second; the last step goes slightly past 1, so the level is set to exactly 1
    // afterwards.
    while (PlayerSystem::Volume <= 1) {
        PlayerSystem::Volume += GetWorld().DeltaTime();
        if (held) held->volume = MusicLevel(PlayerSystem::Volume);
        co_await engine::WaitFrame{};
    }
    PlayerSystem::Volume = 1;
    if (held) held->volume = MusicLevel(1);
}

void AudioManager::BGMPause() {
    if (!bgmAudioSource) return;
    // Must be false before the routine runs: FadeOut loops only while it is, and would otherwise
    // drop the level to 0 at once.
    isPlay = false;
    StopAllRoutines();
    StartRoutine(PauseBGM(), "PauseBGM");
}

engine::Routine AudioManager::FadeOut(engine::Ref<engine::AudioSource> source) {
    // Down at 1 a second; music wanted again (isPlay) cuts the fade short.
    while (PlayerSystem::Volume > 0 && !isPlay) {
        PlayerSystem::Volume -= GetWorld().DeltaTime();
        if (source) source->volume = MusicLevel(PlayerSystem::Volume);
        co_await engine::WaitFrame{};
    }
    PlayerSystem::Volume = 0;
}

engine::Routine AudioManager::PauseBGM() {
    engine::Ref<engine::AudioSource> source = bgmAudioSource;
    co_await FadeOut(source);
    if (source) source->Pause();
}

void AudioManager::BGMStop() {
    if (!bgmAudioSource) return;
    isPlay = false;
    StopAllRoutines();
    StartRoutine(StopBGM(), "StopBGM");
}

engine::Routine AudioManager::StopBGM() {
    engine::Ref<engine::AudioSource> source = bgmAudioSource;
    co_await FadeOut(source);
    if (source) {
        source->Stop();
        GetWorld().Destroy(&source->Object());
    }
    // Another track may have become current during the fade; only a reference to the one just
    // destroyed is cleared.
    if (bgmAudioSource == source) bgmAudioSource.Reset();
}

void AudioManager::BGMReplay() {
    isPlay = true;
    if (!bgmAudioSource) return;
    StartRoutine(ReplayBGM(), "ReplayBGM");
}

engine::Routine AudioManager::ReplayBGM() {
    engine::Ref<engine::AudioSource> source = bgmAudioSource;
    if (source) source->UnPause();
    // Continues from the present level, so from 0.4 it takes about 0.6 s to be back at full.
    while (PlayerSystem::Volume <= 1 && isPlay) {
        PlayerSystem::Volume += GetWorld().DeltaTime();
        if (source) source->volume = MusicLevel(PlayerSystem::Volume);
        co_await engine::WaitFrame{};
    }
    PlayerSystem::Volume = 1;
    if (source && isPlay) source->volume = MusicLevel(1);
}

// Sets the source directly and leaves PlayerSystem::Volume alone, so a running fade or
// SetMusicVolume overwrites it.
void AudioManager::BGMSetVolume(float volume) {
    if (engine::AudioSource* source = bgmAudioSource.Get()) source->volume = volume;
}

// Gives the clip's name, not the object's ("LoopSound"), and an empty string when there is no
// music.
std::string AudioManager::GetBGMName() const {
    engine::AudioSource* source = bgmAudioSource.Get();
    return source && source->clip ? source->clip->Name() : std::string();
}

}  // namespace game
