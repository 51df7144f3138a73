// game/config/client_zombie.h — one entry of a battle's spawn list.
#pragma once

#include "game/config/zombie_reference.h"

namespace game {

struct ClientZombie {
    ZombieReferencePtr Reference;
    bool BeCreated = false;  // already created in this battle
};

}  // namespace game
