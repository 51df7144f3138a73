// game/config/conf.h — the seven configuration tables, loaded once per process from the JSON
// resources "Json/" + record class name. Nothing writes them back.
#pragma once

#include <string>

#include "game/config/buff_reference.h"
#include "game/config/config_reader.h"
#include "game/config/config_table.h"
#include "game/config/daily_mission_reference.h"
#include "game/config/mission_reference.h"
#include "game/config/player_reference.h"
#include "game/config/weapon_level_reference.h"
#include "game/config/weapon_reference.h"
#include "game/config/zombie_reference.h"

namespace game::ServerBase::Config {

class Conf final {
public:
    Conf() = delete;

    // One table per record class, empty until loaded, rows in file order.
    static inline ConfigTable<Config::BuffReference> BuffReference;
    static inline ConfigTable<Config::DailyMissionReference> DailyMissionReference;
    static inline ConfigTable<Config::MissionReference> MissionReference;
    static inline ConfigTable<Config::PlayerReference> PlayerReference;
    static inline ConfigTable<Config::WeaponLevelReference> WeaponLevelReference;
    static inline ConfigTable<Config::WeaponReference> WeaponReference;
    static inline ConfigTable<Config::ZombieReference> ZombieReference;

    // Loads the seven tables from engine::Assets::Current(), in the order above, and holds
    // them to the game's rules (CheckConfigData, the rules `--check-data` reports). The tables
    // change only when all seven have been read and pass: a missing or broken file throws
    // engine::AssetError (naming the file and the fault), tables that break a rule throw
    // ConfigDataError (naming the file, the row and the rule), and either leaves every table
    // as it was. Returns true once all seven are in place.
    static bool InitConfSettings();

    // Loads one table from the resource "Json/" + name, replacing the table's rows; throws
    // engine::AssetError (and leaves the table as it was) when the file is missing or broken.
    template <class T>
    static bool ReadConfig(const std::string& name, ConfigTable<T>& table) {
        ConfigReader::TableText text = ConfigReader::LoadTableText(name);
        table = ConfigReader::ReadTable<T>(ConfigReader::ParseTable(text.text, text.file), text.file);
        return true;
    }

    // Empties every table (a test that builds its own rows starts from here).
    static void Clear();
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::Conf;
}  // namespace game
