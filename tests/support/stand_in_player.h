// A player's rig without the battle's rules: hit points for the zombies to read, a transform
// for them to chase, and nothing else (no camera, no weapons, no bites taken, no road end), so
// a test moves it and sets its hit points by hand.
#pragma once

#include "game/player/player.h"

namespace testing_support {

class StandInPlayer final : public game::Player {
protected:
    void OnCreated() override {}
    void OnFirstFrame() override {}
    void OnPhysicsStep(float) override {}
    void OnAfterUpdate() override {}
    void OnDestroyed() override {}
};

}  // namespace testing_support
