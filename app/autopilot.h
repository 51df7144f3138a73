// app/autopilot.h — plays a battle as a person would, through pointer events at screen
// positions only: one finger holds the fire area on the right half (lifting it now and then,
// as a handgun fires once per press), the other drags the stick on the left half back towards
// the road's middle whenever the rig has drifted. It looks at the world to decide, as a player
// looks at the screen, and never calls the game.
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

    long long frame = 0;
    bool fireHeld = false;
    bool stickHeld = false;
    glm::vec2 stickAt{0};
    int overFrames = -1;  // frames since the battle ended; -1 while it runs
};

}  // namespace app
