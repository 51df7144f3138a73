// web/sdl/sdl_stand_ins.cpp — answers for the SDL2 functions the engine's SDL event feed names,
// in the browser build where no SDL runs (see web/sdl/SDL.h). SDL_WasInit says nothing is
// started, so the feed's window, touch-device and text-input calls are never reached; the
// rest do nothing.
#include <SDL.h>

extern "C" {

Uint32 SDL_WasInit(Uint32) { return 0; }
SDL_TouchDeviceType SDL_GetTouchDeviceType(SDL_TouchID) { return SDL_TOUCH_DEVICE_DIRECT; }
SDL_Window* SDL_GetWindowFromID(Uint32) { return nullptr; }
void SDL_GetWindowSize(SDL_Window*, int* w, int* h) {
    if (w) *w = 0;
    if (h) *h = 0;
}
void SDL_StartTextInput(void) {}
void SDL_StopTextInput(void) {}
SDL_GameController* SDL_GameControllerOpen(int) { return nullptr; }
void SDL_GameControllerClose(SDL_GameController*) {}
SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController*) { return nullptr; }
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick*) { return -1; }

}  // extern "C"
