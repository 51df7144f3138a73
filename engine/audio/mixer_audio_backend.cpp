/*
 * Plays voices through SDL2_mixer. Start makes a record for a new voice; Begin then gets the clip
 * from Convert in the device's format at the voice's pitch, cuts or rotates it to the start offset
 * and puts it on a free channel. Pitch is part of the converted samples, so SetPitch halts the
 * channel and begins again, while volume and pausing act on the running channel. A voice that has
 * played out keeps its record until Stop or Close.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Where there is no sound card (a desktop without one, a container) ALSA writes a dozen lines of
// its own to stderr while SDL looks for a device. The game says so in one line of its own, so
// stderr is sent to /dev/null while the device is opened, and given back after.
class QuietStderr {
public:
    QuietStderr() {
        // Text buffered before this point still belongs on the real stderr.
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when the old stderr was saved, as there would be no way back otherwise.
        // The descriptor can be closed next because dup2 gave stderr its own reference.
        if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Anything buffered during the quiet spell must go out before stderr is restored, or it
        // would show up after all.
        std::fflush(stderr);
        if (saved < 0) return;
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

// Only one owner of the device at a time: mixer channels are global to the process.
bool deviceTaken = false;

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel playing it; the samples are ours
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Rounds a pitch to whole steps of pitchStep, from 1 to 400. Pitches that round alike share one
// converted copy, and the cache gets an exact integer key instead of a float.
int PitchSteps(float pitch) {
    const long steps = std::lround(pitch / MixerAudioBackend::pitchStep);
    return static_cast<int>(std::clamp(steps, 1L, 400L));
}

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioBackend::State {
    // A clip in the device's format at one pitch. The chunk points into `samples`.
    struct Converted {
        // Weak, so the cache does not keep a clip alive. Each voice record holds its clip
        // strongly, so a copy that a voice still uses never counts as expired.
        std::weak_ptr<AudioClip> clip;
        std::vector<Uint8> samples;
        // Declared after the samples and therefore destroyed before them: freeing the chunk halts
        // its channels while the memory they read still exists.
        ChunkPtr chunk;
    };
    struct VoiceRecord {
        AudioClipPtr clip;
        int channel = -1;  // -1 once the mixer played it out and gave the channel to another
        int steps = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        std::vector<Uint8> ownSamples;  // a start part-way into a looped clip plays a rotated copy
        // Declared after ownSamples for the same reason as the chunk in Converted.
        ChunkPtr ownChunk;
    };

    bool open = false;
    bool startedAudio = false;
    int frequency = 0;
    Uint16 format = AUDIO_S16SYS;
    int deviceChannels = 2;
    // Keyed by clip id and pitch steps. Map entries stay where they are when others come and go,
    // so pointers to them hold until their own entry is erased.
    std::map<std::pair<uint64_t, int>, Converted> converted;
    std::map<Voice, VoiceRecord> voices;
    // Indexed by mixer channel, and as long as the number of channels allocated. An entry may name
    // a voice that has played out, until the channel is used again.
    std::vector<Voice> channelOwner;
    Voice nextVoice = 1;
    bool warnedFull = false;

    // One sample for every device channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    size_t FrameBytes() const { return SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(deviceChannels); }

    // Finds or makes the copy of a clip at one pitch; nullptr when the clip is empty or the
    // conversion fails. Pitch comes from declaring a false source rate: at pitch 2 a 22050 Hz clip
    // is read as 44100 Hz, so a 44100 Hz device plays it in half the time.
    Converted* Convert(const AudioClipPtr& clip, int steps) {
        const auto key = std::make_pair(clip->Id(), steps);
        if (auto it = converted.find(key); it != converted.end()) return &it->second;
        // Copies of clips nobody holds any more go before a new one is made.
        for (auto it = converted.begin(); it != converted.end();)
            it = it->second.clip.expired() ? converted.erase(it) : std::next(it);

        // Read as if recorded at rate × pitch, the clip plays faster and higher.
        const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->SampleRate() * steps * pitchStep)));
        SDL_AudioCVT cvt;
        // Negative means the conversion is impossible, 0 that the samples already fit the device,
        // and 1 that SDL_ConvertAudio has to run.
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), sourceRate,
                                             format, static_cast<Uint8>(deviceChannels), frequency);
        if (needed < 0) {
            Log::Error("Audio clip '" + clip->Path() + "' cannot be converted for the device: " + SDL_GetError());
            return nullptr;
        }
        const size_t bytes = clip->Samples().size() * sizeof(int16_t);
        if (bytes == 0) return nullptr;
        Converted entry;
        entry.clip = clip;
        // SDL converts in place and may need more room on the way than the result takes, so the
        // buffer is len_mult times the input.
        entry.samples.resize(bytes * static_cast<size_t>(needed ? cvt.len_mult : 1));
        std::memcpy(entry.samples.data(), clip->Samples().data(), bytes);
        size_t length = bytes;
        if (needed) {
            cvt.buf = entry.samples.data();
            cvt.len = static_cast<int>(bytes);
            if (SDL_ConvertAudio(&cvt) < 0) {
                Log::Error("Audio clip '" + clip->Path() + "' cannot be converted for the device: " + SDL_GetError());
                return nullptr;
            }
            length = static_cast<size_t>(cvt.len_cvt);
        }
        // Keeps whole frames only, so that the frame-aligned offsets in Begin also divide the
        // total evenly.
        length -= length % FrameBytes();
        if (length == 0) return nullptr;
        entry.samples.resize(length);
        auto [it, inserted] = converted.emplace(key, std::move(entry));
        // The chunk stores the bare address and copies nothing, so it is made last, when the
        // samples have their final size and place in the map.
        it->second.chunk.reset(Mix_QuickLoad_RAW(it->second.samples.data(), static_cast<Uint32>(length)));
        if (!it->second.chunk) {
            Log::Error("Audio clip '" + clip->Path() + "': " + Mix_GetError());
            // An entry left without a chunk would be returned as a hit by the next call.
            converted.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    // Returns the lowest idle channel, doubling the channels up to maximumChannels when all are
    // busy, or -1 at the limit. With 16 busy and a higher limit it grows to 32, and the next pass
    // finds channel 16.
    int FreeChannel() {
        for (;;) {
            const int count = static_cast<int>(channelOwner.size());
            for (int c = 0; c < count; ++c)
                if (!Mix_Playing(c)) return c;  // a paused channel counts as playing
            if (count >= maximumChannels) return -1;
            const int grown = std::min(count * 2, maximumChannels);
            Mix_AllocateChannels(grown);
            // Must match the count given to the mixer, because this vector's size is what the
            // search above uses as the channel count.
            channelOwner.resize(static_cast<size_t>(grown), noVoice);
        }
    }

    // Plays the record's clip from `offsetSeconds` on a free channel; false when it cannot.
    bool Begin(Voice voice, VoiceRecord& record, float offsetSeconds) {
        Converted* full = Convert(record.clip, record.steps);
        if (!full) return false;
        Mix_Chunk* chunk = full->chunk.get();
        // Clip seconds to device frames: at pitch p a clip second lasts 1/p seconds.
        const double deviceSeconds = std::max(0.0, static_cast<double>(offsetSeconds)) / (record.steps * pitchStep);
        const size_t frameBytes = FrameBytes();
        // Cut to whole frames before multiplying, so playback never starts inside a frame. At
        // pitch 1.5, 3 clip seconds are 2 device seconds: 88200 frames, or 352800 bytes, in 16-bit
        // stereo at 44100 Hz.
        size_t offset = static_cast<size_t>(deviceSeconds * frequency) * frameBytes;
        const size_t total = chunk->alen;
        // A loop wraps round: offset 500 in 400 bytes starts at 100. A clip played once is capped
        // at its end and refused on the next line.
        if (offset >= total) offset = record.loop ? offset % total : total;
        if (offset >= total) return false;  // already past its end
        // The old chunk goes before the samples it may point into.
        record.ownChunk.reset();
        record.ownSamples.clear();
        if (offset > 0) {
            if (record.loop) {
                // Looping the clip rotated to start at the offset is looping it from the offset.
                record.ownSamples.assign(full->samples.begin() + static_cast<ptrdiff_t>(offset), full->samples.end());
                // With the clip as ABCD and the offset at C, the copy reads CDAB: the same length,
                // with the loop's seam back at its usual place.
                record.ownSamples.insert(record.ownSamples.end(), full->samples.begin(),
                                         full->samples.begin() + static_cast<ptrdiff_t>(offset));
                record.ownChunk.reset(Mix_QuickLoad_RAW(record.ownSamples.data(), static_cast<Uint32>(total)));
            } else {
                // Points into the cached copy instead of duplicating it; the record's hold on the
                // clip keeps that copy in the cache.
                record.ownChunk.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, static_cast<Uint32>(total - offset)));
            }
            if (!record.ownChunk) return false;
            chunk = record.ownChunk.get();
        }
        const int channel = FreeChannel();
        if (channel < 0) {
            if (!warnedFull) Log::Warning("Audio: all " + std::to_string(maximumChannels) + " mixer channels are busy");
            // Nothing clears this flag again, so a crowded scene logs the warning once for each
            // backend object.
            warnedFull = true;
            return false;
        }
        // A voice restarted while paused starts silent, so nothing is heard before it pauses.
        Mix_Volume(channel, record.paused ? 0 : MixerVolume(record.volume));
        // The mixer takes -1 as looping without end and 0 as playing once.
        if (Mix_PlayChannel(channel, chunk, record.loop ? -1 : 0) < 0) {
            Log::Error("Audio clip '" + record.clip->Path() + "' cannot be played: " + Mix_GetError());
            return false;
        }
        if (record.paused) {
            Mix_Pause(channel);
            // Resume does not touch the volume, so the real one is put back here, once the channel
            // is paused.
            Mix_Volume(channel, MixerVolume(record.volume));
        }
        // Whoever had this channel before has played out.
        if (Voice previous = channelOwner[static_cast<size_t>(channel)]; previous != noVoice && previous != voice)
            if (auto it = voices.find(previous); it != voices.end()) it->second.channel = -1;
        channelOwner[static_cast<size_t>(channel)] = voice;
        record.channel = channel;
        return true;
    }

    // Takes the voice off its channel but leaves the record, so SetPitch can begin it again.
    void Halt(VoiceRecord& record) {
        // The check matters beyond the index: to Mix_HaltChannel, -1 means every channel, so a
        // played-out voice would silence all the others.
        if (record.channel >= 0) {
            Mix_HaltChannel(record.channel);
            channelOwner[static_cast<size_t>(record.channel)] = noVoice;
            record.channel = -1;
        }
        record.ownChunk.reset();
        record.ownSamples.clear();
    }

    VoiceRecord* Find(Voice voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }
};

MixerAudioBackend::MixerAudioBackend() : state(std::make_unique<State>()) {}

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open() {
    if (state->open) return true;
    if (deviceTaken) {
        Log::Warning("Audio: the sound device is already held by another audio system");
        return false;
    }
    // Held in an optional so it can be ended early: stderr has to be back before any of the log
    // lines below.
    std::optional<QuietStderr> quiet(std::in_place);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            quiet.reset();
            Log::Warning(std::string("Audio: no sound driver could start (") + SDL_GetError() +
                         "); the game plays without sound");
            return false;
        }
        // Remembered so that Close, or a failed open, shuts down the audio subsystem only when
        // this object started it.
        state->startedAudio = true;
    }
    const bool opened = Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    quiet.reset();
    if (!opened) {
        Log::Warning(std::string("Audio: no sound device could be opened (") + Mix_GetError() +
                     "); the game plays without sound");
        if (state->startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state->startedAudio = false;
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate, format or channel count than was asked for, and all
    // conversions and offsets are worked out from the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    state->frequency = frequency;
    state->format = format;
    state->deviceChannels = channels;
    Mix_AllocateChannels(initialChannels);
    state->channelOwner.assign(initialChannels, noVoice);
    state->open = true;
    deviceTaken = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: SDL2_mixer on the '") + (driver ? driver : "?") + "' driver, " +
              std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels");
    return true;
}

void MixerAudioBackend::Close() {
    if (!state->open) return;
    // Here -1 is meant: every channel stops before its samples are released.
    Mix_HaltChannel(-1);
    // Voices go before the converted copies, since a voice started part-way into a clip played
    // once has a chunk pointing into one. Both go while the mixer is still open to free their
    // chunks.
    state->voices.clear();
    state->converted.clear();
    state->channelOwner.clear();
    Mix_AllocateChannels(0);
    Mix_CloseAudio();
    if (state->startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state->startedAudio = false;
    state->open = false;
    deviceTaken = false;
}

bool MixerAudioBackend::IsOpen() const { return state->open; }
int MixerAudioBackend::DeviceFrequency() const { return state->frequency; }
int MixerAudioBackend::ChannelCount() const { return static_cast<int>(state->channelOwner.size()); }

bool MixerAudioBackend::IsVoiceSounding(Voice voice) const {
    auto it = state->voices.find(voice);
    if (!state->open || it == state->voices.end() || it->second.channel < 0) return false;
    // A paused channel still counts as playing to the mixer, so both questions are needed.
    return Mix_Playing(it->second.channel) && !Mix_Paused(it->second.channel);
}

int MixerAudioBackend::SoundingCount() const {
    int count = 0;
    for (const auto& entry : state->voices) count += IsVoiceSounding(entry.first) ? 1 : 0;
    return count;
}

AudioBackend::Voice MixerAudioBackend::Start(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                             float offsetSeconds) {
    if (!state->open || !clip) return noVoice;
    const Voice voice = state->nextVoice++;
    // If the counter wraps round to 0 it moves on to 1, as 0 stands for no voice.
    if (state->nextVoice == noVoice) state->nextVoice = 1;
    State::VoiceRecord& record = state->voices[voice];
    record.clip = clip;
    record.steps = PitchSteps(pitch);
    record.loop = loop;
    record.volume = volume;
    if (!state->Begin(voice, record, offsetSeconds)) {
        // A failed start leaves no record behind, as the caller gets no number to stop it with.
        state->voices.erase(voice);
        return noVoice;
    }
    return voice;
}

void MixerAudioBackend::Pause(Voice voice) {
    if (State::VoiceRecord* record = state->Find(voice)) {
        // Kept in the record as well as on the channel, so that a voice restarted by SetPitch
        // while paused comes back paused.
        record->paused = true;
        if (record->channel >= 0) Mix_Pause(record->channel);
    }
}

void MixerAudioBackend::Resume(Voice voice) {
    if (State::VoiceRecord* record = state->Find(voice)) {
        record->paused = false;
        if (record->channel >= 0) Mix_Resume(record->channel);
    }
}

void MixerAudioBackend::Stop(Voice voice) {
    auto it = state->voices.find(voice);
    if (it == state->voices.end()) return;
    // Halts first, because erasing the record loses the channel number.
    state->Halt(it->second);
    state->voices.erase(it);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    if (State::VoiceRecord* record = state->Find(voice)) {
        // Stored even when no channel is held, and used again when Begin restarts the voice.
        record->volume = volume;
        if (record->channel >= 0) Mix_Volume(record->channel, MixerVolume(volume));
    }
}

void MixerAudioBackend::SetPitch(Voice voice, float pitch, float atSeconds) {
    State::VoiceRecord* record = state->Find(voice);
    const int steps = PitchSteps(pitch);
    // A change too small to reach another step leaves the sound running without a restart.
    if (!record || record->steps == steps) return;
    record->steps = steps;
    if (record->channel < 0) return;  // played out already: nothing to change
    // A chunk's rate is fixed: carry on from the same place in the copy at the new pitch.
    state->Halt(*record);
    // If this fails, for example because the clip is past its end, the record stays without a
    // channel: the voice is silent, and later calls on it still find it until Stop.
    state->Begin(voice, *record, atSeconds);
}

}  // namespace engine
