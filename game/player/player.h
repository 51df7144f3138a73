// game/player/player.h — the player's rig. Zombies hunt it and read its hit points before
// they bite; for now it holds those hit points, which a scene may set ("currentHp"), and the
// rig's movement, weapons and life cycle grow on it with the battle.
#pragma once

#include "engine/scene/component.h"

namespace game {

class Player : public engine::Component {
public:
    int GetCurrentHp() const { return currentHp; }
    void SetCurrentHp(int hp) { currentHp = hp; }

    // Template field.
    int currentHp = 0;
};

}  // namespace game
