/*
 * Plays clips through the browser's Web Audio: a thin C++ class calls JavaScript functions that
 * share one state object, Module.derAudio. Start makes sure the clip's samples are in a browser
 * buffer, kept under the clip's id, and then registers a voice under a number that the later calls
 * use to find it. The voice calls do nothing until Open has succeeded, because most of the
 * JavaScript functions use the state object without checking for it. The page holds the buffers
 * and voices, while the C++ side keeps only a list of uploaded clips to know which buffers can go.
 */
#include "engine/audio/web_audio_backend.h"

#include <string>

#include <emscripten/emscripten.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

// The page's side. Voices keep their place as (offset, mark, rate) on a clock that runs while
// the page is shown, so where a voice stands is known whether the context sounds or not; a
// voice sounds (has a buffer source) only while the context runs and the voice is not paused.
// When the context starts running (the first gesture, the tab shown again), every voice is
// begun again from where it stands; a voice that played once and is past its end is dropped.
// Buffer sources cannot pause: a pause stops the source and remembers the place. No JavaScript
// comments below: the macro joins the code into one line.

EM_JS(int, der_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context();
    } catch (e) {
        return 0;
    }
    var audio = {context : context, buffers : new Map(), voices : new Map(), started : 0, held : 0, heldAt : -1};
    audio.clock = function() {
        // Seconds with the hidden time taken out. Hidden at 10 and shown at 25, the clock stays at
        // 10 meanwhile, `held` becomes 15, and at 26 it reads 11.
        var now = performance.now() / 1000;
        return (audio.heldAt >= 0 ? audio.heldAt : now) - audio.held;
    };
    audio.position = function(v) {
        // In seconds of the clip, not of real time. With offset 2, mark 10 and rate 1.5, clock 14
        // gives 2 + 4 * 1.5 = 8, which in a 5-second loop is 3.
        var at = v.offset + (v.playing ? (audio.clock() - v.mark) * v.rate : 0);
        var length = v.buffer.duration;
        return v.loop && length > 0 ? at % length : at;
    };
    audio.silence = function(v) {
        if (!v.node) return;
        v.node.onended = null;
        try {
            v.node.stop();
        } catch (e) {
        }
        v.node.disconnect();
        v.node = null;
    };
    audio.drop = function(id) {
        var v = audio.voices.get(id);
        if (!v) return;
        audio.silence(v);
        v.gain.disconnect();
        audio.voices.delete(id);
    };
    audio.sound = function(id, v) {
        // The test of v.node keeps a voice from getting a second source. A voice that cannot sound
        // yet stays in the map for audio.restart to pick up.
        if (context.state != "running" || !v.playing || v.node) return;
        var at = audio.position(v);
        if (!v.loop && at >= v.buffer.duration) {
            audio.drop(id);
            return;
        }
        var node = context.createBufferSource();
        node.buffer = v.buffer;
        node.loop = v.loop;
        node.playbackRate.value = v.rate;
        node.connect(v.gain);
        node.onended = function() {
            // An ended event from a source that has since been replaced must not drop the voice.
            if (v.node === node) audio.drop(id);
        };
        // A negative start offset would throw, hence the floor at 0.
        node.start(0, Math.max(0, at));
        v.node = node;
        // Counts sources begun, so a voice that is resumed or restarted counts again.
        audio.started++;
    };
    audio.restart = function() {
        audio.voices.forEach(function(v, id) {
            // Silenced first because audio.sound leaves a voice with a source alone. The place is
            // not lost, as it comes from the clock.
            audio.silence(v);
            audio.sound(id, v);
        });
    };
    audio.unlock = function() {
        if (context.state == "running" || context.state == "closed" || document.hidden) return;
        var resumed = context.resume();
        // A refused resume is ignored; the next gesture tries again.
        if (resumed && resumed.catch) resumed.catch(function() {});
    };
    audio.visibility = function() {
        var now = performance.now() / 1000;
        if (document.hidden) {
            // Set only once per hiding, so a repeated event cannot move the moment the clock
            // stopped.
            if (audio.heldAt < 0) audio.heldAt = now;
            var suspended = context.suspend();
            if (suspended && suspended.catch) suspended.catch(function() {});
        } else {
            if (audio.heldAt >= 0) audio.held += now - audio.heldAt;
            audio.heldAt = -1;
            audio.unlock();
        }
    };
    context.onstatechange = function() {
        if (context.state == "running") audio.restart();
    };
    audio.gestures = [ "touchend", "mousedown", "keydown", "pointerup", "click" ];
    audio.gestures.forEach(function(type) { document.addEventListener(type, audio.unlock, true); });
    document.addEventListener("visibilitychange", audio.visibility, true);
    Module.derAudio = audio;
    window.deadEndRoadAudio = {
        get state() { return context.state; },
        get started() { return audio.started; },
        get voices() { return audio.voices.size; },
        get sounding() {
            var n = 0;
            audio.voices.forEach(function(v) { n += v.node ? 1 : 0; });
            return n;
        },
        get sampleRate() { return context.sampleRate; }
    };
    return context.sampleRate | 0;
});

// The keys are copied first because audio.drop deletes from the map. The state handler is cleared
// before the context closes so that it no longer runs.
EM_JS(void, der_audio_close, (), {
    var audio = Module.derAudio;
    if (!audio) return;
    Array.from(audio.voices.keys()).forEach(audio.drop);
    audio.gestures.forEach(function(type) { document.removeEventListener(type, audio.unlock, true); });
    document.removeEventListener("visibilitychange", audio.visibility, true);
    audio.context.onstatechange = null;
    audio.context.close();
    delete Module.derAudio;
});

// Ids cross as doubles, which hold whole numbers exactly up to 2^53.
EM_JS(int, der_audio_has_buffer, (double clip), { return Module.derAudio.buffers.has(clip) ? 1 : 0; });

// Interleaved 16-bit samples into the buffer's float channels.
EM_JS(int, der_audio_upload, (double clip, const int16_t* samples, int frames, int channels, int rate), {
    var audio = Module.derAudio;
    var buffer;
    try {
        // Throws for a channel count, length or rate the browser does not support; the 0 returned
        // then becomes Upload's error.
        buffer = audio.context.createBuffer(channels, frames, rate);
    } catch (e) {
        return 0;
    }
    var first = samples >> 1;
    for (var c = 0; c < channels; c++) {
        var data = buffer.getChannelData(c);
        // HEAP16 counts in 16-bit units, so the byte address was halved. In stereo, channel 1
        // reads first + 1, first + 3 and so on; -32768 becomes -1 and 16384 becomes 0.5.
        for (var i = 0, at = first + c; i < frames; i++, at += channels) data[i] = HEAP16[at] / 32768;
    }
    audio.buffers.set(clip, buffer);
    return 1;
});

// Voices still playing the clip hold the buffer themselves and are not cut off.
EM_JS(void, der_audio_forget, (double clip), { Module.derAudio.buffers.delete(clip); });

// Gives 0 without making a voice when the buffer is missing or a clip played once would start at
// or past its end. Otherwise the voice is registered even if the context is not running yet.
EM_JS(int, der_audio_start, (double id, double clip, double volume, double pitch, int loop, double offset), {
    var audio = Module.derAudio;
    var buffer = audio.buffers.get(clip);
    if (!buffer || (!loop && offset >= buffer.duration)) return 0;
    var gain = audio.context.createGain();
    gain.gain.value = volume;
    gain.connect(audio.context.destination);
    var v = {buffer : buffer, gain : gain, node : null, loop : !!loop, rate : pitch, offset : offset,
             mark : audio.clock(), playing : true};
    audio.voices.set(id, v);
    audio.sound(id, v);
    return 1;
});

// The place must be read before `playing` is cleared, since audio.position adds the time since the
// mark only for a playing voice.
EM_JS(void, der_audio_pause, (double id), {
    var audio = Module.derAudio;
    var v = audio.voices.get(id);
    if (!v || !v.playing) return;
    v.offset = audio.position(v);
    v.mark = audio.clock();
    v.playing = false;
    audio.silence(v);
});

// The new mark leaves the paused time out of the position.
EM_JS(void, der_audio_resume, (double id), {
    var audio = Module.derAudio;
    var v = audio.voices.get(id);
    if (!v || v.playing) return;
    v.mark = audio.clock();
    v.playing = true;
    audio.sound(id, v);
});

// An unknown or already ended voice is ignored by audio.drop.
EM_JS(void, der_audio_stop, (double id), { Module.derAudio.drop(id); });

// The gain node belongs to the voice, not to its source, so the volume outlasts pauses and
// restarts.
EM_JS(void, der_audio_volume, (double id, double volume), {
    var v = Module.derAudio.voices.get(id);
    if (v) v.gain.gain.value = volume;
});

// The time played so far is settled at the old rate first. After 4 seconds at rate 1, a change to
// 2 stores offset 4, and a second later the place is 6; without this it would be 5 * 2 = 10.
EM_JS(void, der_audio_pitch, (double id, double pitch), {
    var audio = Module.derAudio;
    var v = audio.voices.get(id);
    if (!v) return;
    v.offset = audio.position(v);
    v.mark = audio.clock();
    v.rate = pitch;
    if (v.node) v.node.playbackRate.value = pitch;
});

namespace engine {

WebAudioBackend::~WebAudioBackend() {
    if (open) der_audio_close();
}

bool WebAudioBackend::Open() {
    if (open) return true;
    const int rate = der_audio_open();
    if (rate <= 0) {
        Log::Warning("Audio: this browser has no Web Audio; the game plays without sound");
        return false;
    }
    open = true;
    Log::Info("Audio: Web Audio at " + std::to_string(rate) + " Hz; sound starts at the first touch, click or key");
    return true;
}

bool WebAudioBackend::Upload(const AudioClip& clip, const AudioClipPtr& owner) {
    const double id = static_cast<double>(clip.Id());
    if (der_audio_has_buffer(id)) return true;
    // Buffers of clips nobody holds any more go before a new one is made.
    for (auto it = uploaded.begin(); it != uploaded.end();) {
        // The list does not keep clips alive, so an expired entry means its buffer can be
        // released.
        if (it->clip.expired()) {
            der_audio_forget(static_cast<double>(it->id));
            it = uploaded.erase(it);
        } else {
            ++it;
        }
    }
    if (!der_audio_upload(id, clip.Samples().data(), static_cast<int>(clip.FrameCount()), clip.Channels(),
                          clip.SampleRate())) {
        Log::Error("Audio clip '" + clip.Path() + "' cannot be played: the browser refuses a buffer of " +
                   std::to_string(clip.Channels()) + " channels at " + std::to_string(clip.SampleRate()) + " Hz");
        return false;
    }
    uploaded.push_back({owner, clip.Id()});
    return true;
}

AudioBackend::Voice WebAudioBackend::Start(const AudioClipPtr& clip, float volume, float pitch, bool loop,
                                           float offsetSeconds) {
    if (!open || !clip || clip->FrameCount() == 0 || !Upload(*clip, clip)) return noVoice;
    const Voice voice = nextVoice++;
    // When the counter wraps round it skips noVoice, which callers take as a failed start.
    if (nextVoice == noVoice) nextVoice = 1;
    if (!der_audio_start(voice, static_cast<double>(clip->Id()), volume, pitch, loop ? 1 : 0, offsetSeconds))
        return noVoice;  // already past its end
    return voice;
}

void WebAudioBackend::Pause(Voice voice) {
    if (open) der_audio_pause(voice);
}

void WebAudioBackend::Resume(Voice voice) {
    if (open) der_audio_resume(voice);
}

void WebAudioBackend::Stop(Voice voice) {
    if (open) der_audio_stop(voice);
}

void WebAudioBackend::SetVolume(Voice voice, float volume) {
    if (open) der_audio_volume(voice, volume);
}

// The position argument goes unused because the page works out the voice's place itself.
void WebAudioBackend::SetPitch(Voice voice, float pitch, float) {
    if (open) der_audio_pitch(voice, pitch);
}

}  // namespace engine
