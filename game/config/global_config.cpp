/*
 * Answers queries over the tables in Conf, either by ID through a table's Find or by scanning its
 * rows in order for the first, best or all matches. The single-row scans give null when nothing
 * fits and the list queries give an empty list, so callers must handle both. Nothing is cached
 * here; each call reads the tables as they stand.
 */
#include "game/config/global_config.h"

#include <algorithm>

#include "game/config/conf.h"
#include "game/core/define.h"

namespace game {

int GlobalConfig::MissionReferenceComparer::Compare(const MissionReference* x, const MissionReference* y) const {
    // Nulls are settled before any ID is read: two are equal, and a lone one sorts first.
    if (!x && !y) return 0;
    if (!x) return -1;
    if (!y) return 1;
    // Compared, not subtracted: a difference of two extreme IDs would overflow.
    if (x->ID < y->ID) return -1;
    return x->ID > y->ID ? 1 : 0;
}

PlayerReferencePtr GlobalConfig::GetPlayerReference() {
    const auto& rows = Conf::PlayerReference.Rows();
    // Only the first row counts; an empty table gives null, since front() on it would be
    // undefined.
    return rows.empty() ? nullptr : rows.front();
}

WeaponReferencePtr GlobalConfig::GetWeaponReference(int id) { return Conf::WeaponReference.Find(id); }

// Works for any weapon type, as the dagger lookup below shows; the first row of that type wins.
WeaponReferencePtr GlobalConfig::GetRPGReference(int weaponType) {
    for (const auto& weapon : Conf::WeaponReference) {
        if (weapon->WeaponType == weaponType) return weapon;
    }
    return nullptr;
}

WeaponReferencePtr GlobalConfig::GetDaggerReference() { return GetRPGReference(Define::WeaponType::Dagger); }

WeaponReferencePtr GlobalConfig::GetWeaponReference(std::string_view name) {
    for (const auto& weapon : Conf::WeaponReference) {
        if (weapon->Model == name) return weapon;
    }
    return nullptr;
}

WeaponLevelReferencePtr GlobalConfig::GetWeaponLevelReference(int weaponID, int weaponLevel) {
    for (const auto& level : Conf::WeaponLevelReference) {
        if (level->WeaponID == weaponID && level->WeaponLevel == weaponLevel) return level;
    }
    return nullptr;
}

std::vector<WeaponReferencePtr> GlobalConfig::GetWeaponList() {
    std::vector<WeaponReferencePtr> list;
    for (const auto& weapon : Conf::WeaponReference) {
        const int type = weapon->WeaponType;
        // These types stay out of the list but can still be fetched by type or ID.
        if (type == Define::WeaponType::Car || type == Define::WeaponType::RPG || type == Define::WeaponType::Dagger)
            continue;
        list.push_back(weapon);
    }
    return list;
}

std::vector<ZombieReferencePtr> GlobalConfig::GetZombieReference(int levelID) {
    std::vector<ZombieReferencePtr> list;
    for (const auto& zombie : Conf::ZombieReference) {
        if (zombie->LevelID == levelID && zombie->ZombieType == Define::ZombieType::Normal) list.push_back(zombie);
    }
    return list;
}

ZombieReferencePtr GlobalConfig::GetGuideZombieReference() {
    for (const auto& zombie : Conf::ZombieReference) {
        if (zombie->ZombieType == Define::ZombieType::Guide) return zombie;
    }
    return nullptr;
}

std::vector<MissionReferencePtr> GlobalConfig::GetMissionList() {
    std::vector<MissionReferencePtr> list;
    for (const auto& mission : Conf::MissionReference) {
        // Taking just the 3-star row keeps a level from appearing once per star rating.
        if (mission->Stars == 3 && mission->LevelID >= 0) list.push_back(mission);
    }
    // Ascending ID; rows with equal IDs keep their table order.
    std::stable_sort(list.begin(), list.end(), MissionReferenceComparer{});
    return list;
}

MissionReferencePtr GlobalConfig::GetMissionReferenceByKillCount(int mission, int killCount) {
    MissionReferencePtr best;
    int bestStars = 0;
    for (const auto& row : Conf::MissionReference) {
        // Count is the kills a row demands. With 10, 20 and 30 for one to three stars, 25 kills
        // yields the two-star row and 9 yields null.
        if (row->LevelID != mission || row->Count > killCount) continue;
        if (row->Stars > bestStars) {
            best = row;
            bestStars = row->Stars;
        }
    }
    return best;
}

MissionReferencePtr GlobalConfig::GetMissionReferenceByMaxStars(int mission) {
    MissionReferencePtr best;
    int bestStars = 0;
    for (const auto& row : Conf::MissionReference) {
        if (row->LevelID != mission) continue;
        // Unlike the strict test above, a tie goes to the later row, and a zero-star row can be
        // returned.
        if (row->Stars >= bestStars) {
            best = row;
            if (row->Stars > bestStars) bestStars = row->Stars;
        }
    }
    return best;
}

BuffReferencePtr GlobalConfig::GetBuffReference(int id) { return Conf::BuffReference.Find(id); }

DailyMissionReferencePtr GlobalConfig::GetDailyMissionReference(int id) {
    return Conf::DailyMissionReference.Find(id);
}

std::vector<DailyMissionReferencePtr> GlobalConfig::GetDailyMissionList() {
    // Returned by value, so reordering the result leaves the table's own order alone.
    return Conf::DailyMissionReference.Rows();
}

}  // namespace game
