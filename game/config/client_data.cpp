/*
 * Builds a battle's spawn list from the level's rows of type Normal alone, so a tutorial row of
 * type Guide never enters it.
 */
#include "game/config/client_data.h"

#include "game/config/global_config.h"
#include "game/core/define.h"

namespace game {

std::vector<ClientZombie> ClientData::GetZombies(int levelID) {
    std::vector<ClientZombie> zombies;
    for (auto& reference : GlobalConfig::GetZombieReference(levelID)) {
        if (reference->ZombieType != Define::ZombieType::Normal) continue;
        zombies.push_back(ClientZombie{reference, false});
    }
    return zombies;
}

}  // namespace game
