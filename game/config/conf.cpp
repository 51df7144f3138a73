#include "game/config/conf.h"

#include <string>
#include <utility>
#include <vector>

#include "game/config/config_data_error.h"
#include "game/config/data_check.h"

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

    // The rules read the tables where the game reads them: swapped in to be checked, and
    // swapped back out when they fail.
    auto swapAll = [&] {
        std::swap(BuffReference, buffs);
        std::swap(DailyMissionReference, dailyMissions);
        std::swap(MissionReference, missions);
        std::swap(PlayerReference, players);
        std::swap(WeaponLevelReference, weaponLevels);
        std::swap(WeaponReference, weapons);
        std::swap(ZombieReference, zombies);
    };
    swapAll();
    std::vector<std::string> problems;
    try {
        problems = CheckConfigData();
    } catch (...) {
        swapAll();
        throw;
    }
    if (!problems.empty()) {
        swapAll();
        throw ConfigDataError(std::move(problems));
    }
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
