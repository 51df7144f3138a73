// game/config/client_data.h — turns a level's zombie rows into the battle's spawn list.
#pragma once

#include <vector>

#include "game/config/client_zombie.h"

namespace game {

class ClientData final {
public:
    ClientData() = delete;

    // A new list with one entry, not yet created, per road zombie of the level, in table
    // order. The challenge passes -1.
    static std::vector<ClientZombie> GetZombies(int levelID);
};

}  // namespace game
