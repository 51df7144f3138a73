// game/world/zombie_spawning.h — how a battle puts its zombies on the road: the five pools
// with their factories, and the creation pass that makes every planned zombie the player
// (or the car) has come within range of. The battle director calls these; so does any
// scene that wants zombies without a whole battle.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/world.h"
#include "game/config/client_zombie.h"

namespace game {

class Player;
class Zombie;

class ZombieSpawning final {
public:
    ZombieSpawning() = delete;

    // The zombie, blood and bullet pools, each from its template under "Prefabs/ObjectPools/",
    // named after it and given its factory. A missing template is an error in the log and
    // leaves that pool out.
    static void CreateObjectPools(engine::World& world);

    // A zombie of the row's model from that model's factory at (x, z) of `position`; nullptr
    // for a model with no factory.
    static Zombie* CreateZombie(Player* player, const glm::vec3& position, const ZombieReferencePtr& row);

    // Creates, in list order, every entry not yet created whose point is within its birth
    // range of PlayerSystem::Target, and adds it to ZombieSystem's lists. Returns how many.
    static int CreateZombies(std::vector<ClientZombie>& zombies, Player* player);

    // The birth range of a row: the test screen's override, else the row's BornRange.
    static float BornRange(const ZombieReference& row);
};

}  // namespace game
