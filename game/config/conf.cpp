/*
 * Loads and empties the static tables that configuration lookups read. Loading has two phases:
 * every file is parsed into a local table, then the locals are moved over the members, so an
 * exception from a file comes before any member has changed. Neither function takes a lock, so no
 * other thread may read the tables while one runs.
 */
#include "game/config/conf.h"

#include <utility>

namespace game::ServerBase::Config {

bool Conf::InitConfSettings() {
    // Read into fresh tables first, so a fault in a later file cannot leave the game with some
    // tables new, some old and some empty.
    ConfigTable<Config::BuffReference> buffs;
    ConfigTable<Config::DailyMissionReference> dailyMissions;
    ConfigTable<Config::MissionReference> missions;
    ConfigTable<Config::PlayerReference> players;
    ConfigTable<Config::WeaponLevelReference> weaponLevels;
    ConfigTable<Config::WeaponReference> weapons;
    ConfigTable<Config::ZombieReference> zombies;
    ReadConfig("BuffReference", buffs);
    ReadConfig("DailyMissionReference", dailyMissions);
    ReadConfig("MissionReference", missions);
    ReadConfig("PlayerReference", players);
    ReadConfig("WeaponLevelReference", weaponLevels);
    ReadConfig("WeaponReference", weapons);
    ReadConfig("ZombieReference", zombies);

    // Inside Conf the plain name BuffReference means the static table, which hides the record
    // type; the locals above therefore name the type as Config::BuffReference.
    BuffReference = std::move(buffs);
    DailyMissionReference = std::move(dailyMissions);
    MissionReference = std::move(missions);
    PlayerReference = std::move(players);
    WeaponLevelReference = std::move(weaponLevels);
    WeaponReference = std::move(weapons);
    ZombieReference = std::move(zombies);
    return true;
}

void Conf::Clear() {
    BuffReference.Clear();
    DailyMissionReference.Clear();
    MissionReference.Clear();
    PlayerReference.Clear();
    WeaponLevelReference.Clear();
    WeaponReference.Clear();
    ZombieReference.Clear();
}

}  // namespace game::ServerBase::Config
