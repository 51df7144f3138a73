// game/config/global_config.h — every question the game asks of the configuration tables.
// "First" means first in file order; an empty pointer means there is no such row. Rows are
// the shared table records; lists are new on every call and belong to the caller.
#pragma once

#include <string_view>
#include <vector>

#include "game/config/buff_reference.h"
#include "game/config/daily_mission_reference.h"
#include "game/config/mission_reference.h"
#include "game/config/player_reference.h"
#include "game/config/weapon_level_reference.h"
#include "game/config/weapon_reference.h"
#include "game/config/zombie_reference.h"

namespace game {

class GlobalConfig final {
public:
    GlobalConfig() = delete;

    // Orders mission rows by ascending ID, empty rows first.
    class MissionReferenceComparer {
    public:
        // -1, 0 or 1.
        int Compare(const MissionReference* x, const MissionReference* y) const;
        int Compare(const MissionReferencePtr& x, const MissionReferencePtr& y) const {
            return Compare(x.get(), y.get());
        }
        // As a "less than" for the standard algorithms.
        bool operator()(const MissionReferencePtr& x, const MissionReferencePtr& y) const {
            return Compare(x, y) < 0;
        }
    };

    // The first row of the player table.
    static PlayerReferencePtr GetPlayerReference();

    static WeaponReferencePtr GetWeaponReference(int id);
    // The first weapon of the given type (the rocket pickup asks for 5).
    static WeaponReferencePtr GetRPGReference(int weaponType);
    // The first weapon of type 6.
    static WeaponReferencePtr GetDaggerReference();
    // The first weapon whose Model is `name` (gun objects on the rig are named by model).
    static WeaponReferencePtr GetWeaponReference(std::string_view name);
    // Empty for a level without a row (for example a level the weapon never reaches).
    static WeaponLevelReferencePtr GetWeaponLevelReference(int weaponID, int weaponLevel);
    // The weapons the armory sells: every weapon but the car, the rocket launcher and the dagger.
    static std::vector<WeaponReferencePtr> GetWeaponList();

    // The road zombies (type 1) of a level; -1 is the challenge's road.
    static std::vector<ZombieReferencePtr> GetZombieReference(int levelID);
    // The first tutorial zombie (type 2), whatever its level.
    static ZombieReferencePtr GetGuideZombieReference();

    // One row per level: the 3-star rows of levels 0 and up, by ascending row ID.
    static std::vector<MissionReferencePtr> GetMissionList();
    // The row of level `mission` with the most stars among those whose Count is at most
    // killCount; of equal stars the earlier; rows of 0 stars or fewer never; empty if none.
    static MissionReferencePtr GetMissionReferenceByKillCount(int mission, int killCount);
    // The row of level `mission` with the most stars; of equal stars the later; rows with
    // negative stars never; empty for a level without rows.
    static MissionReferencePtr GetMissionReferenceByMaxStars(int mission);

    static BuffReferencePtr GetBuffReference(int id);
    static DailyMissionReferencePtr GetDailyMissionReference(int id);
    static std::vector<DailyMissionReferencePtr> GetDailyMissionList();
};

}  // namespace game
