// app/autopilot.h — plays a battle as a person would, through pointer events at screen
// positions only: one finger holds the fire area on the right half (lifting it now and then,
// as a handgun fires once per press), the other drags the stick on the left half back towards
// the road's middle whenever the rig has drifted. On the main menu it presses Play. When the
// first battle's hints come up it does what they ask once they have been on screen a moment:
// a tap on the right half for the shoot hint, a short drag on the left half for the move hint. It looks at the world to
// decide, as a player looks at the screen, and never calls the game.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/world.h"

namespace app {

class Autopilot {
public:
    // Injects this frame's pointer events; call before the frame runs.
    void BeforeFrame(engine::World& world);
    // The battle is over (won or lost) and the game has had a few seconds to show it.
    bool Finished(engine::World& world);

private:
    void Fire(engine::World& world, glm::vec2 screen);
    void Steer(engine::World& world, glm::vec2 screen);
    // Taps Play when the main menu is up; true while the menu is there.
    bool PressPlay(engine::World& world);
    // Follows a hint on screen; true while it has the stick finger.
    bool FollowHint(engine::World& world, glm::vec2 screen);
    void LiftStick(engine::World& world);

    long long frame = 0;
    bool fireHeld = false;
    bool stickHeld = false;
    glm::vec2 stickAt{0};
    int overFrames = -1;  // frames since the battle ended; -1 while it runs
    int hintFrames = 0;   // frames the present hint has been on screen
    int menuFrames = 0;   // frames the main menu has been on screen
    int gestureFrame = -1;  // frame of the hint's gesture under way; -1 when none
};

}  // namespace app
