// web/sdl/SDL.h — SDL2's declarations for the engine's clip loader (engine/audio/audio_clip.cpp),
// whose WAV reading the browser build answers itself (below). The declarations are Debian's SDL2
// headers (the toolchain's own SDL is an SDL 1.3 snapshot). Only the web build has this folder
// on its include path.
#pragma once

#include_next <SDL.h>

// SDL's WAV reading and sample conversion are not in the browser: the game's clips are
// 16-bit PCM WAV (tools/synth_audio writes them so), read by web/sdl/wav.cpp. Any other
// flavour is refused with a message, and that clip stays silent.
#ifdef __cplusplus
extern "C" {
#endif
SDL_AudioSpec* DerWebLoadWav(const char* file, SDL_AudioSpec* layout, Uint8** buffer, Uint32* length);
void DerWebFreeWav(Uint8* buffer);
int DerWebBuildAudioCvt(SDL_AudioCVT* cvt, Uint16 srcFormat, Uint8 srcChannels, int srcRate, Uint16 dstFormat,
                        Uint8 dstChannels, int dstRate);
int DerWebConvertAudio(SDL_AudioCVT* cvt);
const char* DerWebWavError(void);
#ifdef __cplusplus
}
#endif

#undef SDL_LoadWAV
#define SDL_LoadWAV(file, layout, buffer, length) DerWebLoadWav(file, layout, buffer, length)
#define SDL_FreeWAV DerWebFreeWav
#define SDL_BuildAudioCVT DerWebBuildAudioCvt
#define SDL_ConvertAudio DerWebConvertAudio
#define SDL_GetError DerWebWavError
