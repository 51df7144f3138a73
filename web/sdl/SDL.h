// web/sdl/SDL.h — the few SDL2 names the engine's SDL event feed spells that the browser
// toolchain's own SDL headers (an SDL 1.3 snapshot) lack. On the web the feed is compiled but
// never called: the web host puts the page's events into Input through its Inject* calls. Only
// the web build has this folder on its include path.
#pragma once

#include_next <SDL.h>

#define SDL_MOUSE_TOUCHID ((SDL_TouchID)-1)
#define SDL_APP_WILLENTERBACKGROUND 0x103

typedef enum {
    SDL_TOUCH_DEVICE_INVALID = -1,
    SDL_TOUCH_DEVICE_DIRECT,
    SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE,
    SDL_TOUCH_DEVICE_INDIRECT_RELATIVE
} SDL_TouchDeviceType;

// Every touch in a page is on its screen.
static inline SDL_TouchDeviceType SDL_GetTouchDeviceType(SDL_TouchID) { return SDL_TOUCH_DEVICE_DIRECT; }

// SDL's WAV reading and sample conversion are not in the toolchain's SDL: the game's clips are
// 16-bit PCM WAV (tools/synth_audio writes them so), read by web/sdl/wav.cpp. Any other
// flavour is refused with a message, and that clip stays silent.
#ifdef __cplusplus
extern "C" {
#endif
SDL_AudioSpec* DerWebLoadWav(const char* file, SDL_AudioSpec* spec, Uint8** buffer, Uint32* length);
void DerWebFreeWav(Uint8* buffer);
int DerWebBuildAudioCvt(SDL_AudioCVT* cvt, Uint16 srcFormat, Uint8 srcChannels, int srcRate, Uint16 dstFormat,
                        Uint8 dstChannels, int dstRate);
int DerWebConvertAudio(SDL_AudioCVT* cvt);
const char* DerWebWavError(void);
#ifdef __cplusplus
}
#endif

#undef SDL_LoadWAV
#define SDL_LoadWAV(file, spec, buffer, length) DerWebLoadWav(file, spec, buffer, length)
#define SDL_FreeWAV DerWebFreeWav
#define SDL_BuildAudioCVT DerWebBuildAudioCvt
#define SDL_ConvertAudio DerWebConvertAudio
#define SDL_GetError DerWebWavError
