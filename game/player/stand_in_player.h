// game/player/stand_in_player.h — a player's rig without the battle's rules: hit points for
// the zombies to read and a transform for them to chase, and nothing else (no camera, no
// weapons, no bites taken, no road end). Scenes and tests that move the player by hand use it:
// the zombie yard, the zombie tests, the zombie benchmark.
#pragma once

#include "game/player/player.h"

namespace game {

class StandInPlayer final : public Player {
protected:
    void OnCreated() override {}
    void OnFirstFrame() override {}
    void OnPhysicsStep(float) override {}
    void OnAfterUpdate() override {}
    void OnDestroyed() override {}
};

}  // namespace game
