// engine/host/sdl_input_feed.h — the desktop's SDL events turned into the world's Input: mouse
// buttons and drags (window points scaled to drawable pixels), fingers on a touch screen (a
// touchpad's are left to steer the cursor), keys by their scancode, typed text, focus loss, and
// game controllers (opened when plugged in; A and the right trigger as Space, B as Escape, Start
// as P, the D-pad as the arrow keys, the left stick out of its dead middle). Mouse events SDL
// makes up from touches are ignored, and touches it makes up from the mouse, so nothing counts
// twice. Tests build SDL events by hand and hand them to Handle as the desktop host does.
#pragma once

#include <SDL2/SDL.h>

#include "engine/core/flat_map.h"

namespace engine {

class Input;
class World;

class SdlInputFeed {
public:
    SdlInputFeed() = default;
    ~SdlInputFeed();
    SdlInputFeed(const SdlInputFeed&) = delete;
    SdlInputFeed& operator=(const SdlInputFeed&) = delete;

    // Feeds one event to the world's Input. The first call also lets the Input switch SDL's
    // text input on and off with the game's input fields.
    void Handle(World& world, const SDL_Event& event);

private:
    void HandleController(Input& input, const SDL_Event& event);

    FlatMap<SDL_JoystickID, SDL_GameController*> controllers;  // open now, by instance id
    bool triggerHeld = false;  // the right trigger past its press point, as Space
};

}  // namespace engine
