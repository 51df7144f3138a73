#include "game/config/data_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/define.h"

namespace game {
namespace {

constexpr int kLevelCount = 20;                  // scenes "1".."20"; level wrapping assumes 20
constexpr std::array kChallenges{-1, -2, -3};    // the challenge scenes
constexpr int kChallengeZombieLevel = -1;        // every challenge scene places these rows
constexpr int kHudBulletPictures = 60;           // the HUD draws no more bullets than this
constexpr int kTopWeaponLevel = 10;              // the armory's property bars read this level
constexpr int kFallbackGunID = 201;              // the main menu's LastGunID at process start
constexpr int kDailyMissionCount = 6;
constexpr std::array kGunModels{Define::Model::Handgun5,  Define::Model::SMG2,   Define::Model::Revolver1,
                                Define::Model::SawnOffShotgun, Define::Model::AssaultRifle,
                                Define::Model::Shotgun,   Define::Model::SMG5,   Define::Model::AssaultRifle3,
                                Define::Model::RPG,       Define::Model::Dagger1};
constexpr std::array kZombieModels{Define::ZombieModel::Zombie1, Define::ZombieModel::Zombie2,
                                   Define::ZombieModel::Zombie3};

bool IsGunModel(std::string_view model) {
    return std::find(kGunModels.begin(), kGunModels.end(), model) != kGunModels.end();
}

bool IsZombieModel(std::string_view model) {
    return std::find(kZombieModels.begin(), kZombieModels.end(), model) != kZombieModels.end();
}

bool IsLevel(int level) { return level >= 1 && level <= kLevelCount; }

bool IsChallenge(int level) {
    return std::find(kChallenges.begin(), kChallenges.end(), level) != kChallenges.end();
}

// Weapons the armory sells (GlobalConfig::GetWeaponList).
bool IsArmoryType(int type) {
    return type == Define::WeaponType::Handgun || type == Define::WeaponType::MachineGun ||
           type == Define::WeaponType::ShotGun;
}

// Weapons whose magazine the HUD draws as bullet pictures.
bool ShowsBullets(int type) { return IsArmoryType(type) || type == Define::WeaponType::RPG; }

std::string Row(std::string_view file, std::size_t index, int id) {
    return std::string(file) + ": row " + std::to_string(index + 1) + " (ID " + std::to_string(id) + "): ";
}

std::string File(std::string_view file) { return std::string(file) + ": "; }

std::string LevelName(int level) {
    return level < 0 ? "challenge " + std::to_string(level) : "level " + std::to_string(level);
}

constexpr std::string_view kWeapons = "Json/WeaponReference.json";
constexpr std::string_view kLevels = "Json/WeaponLevelReference.json";
constexpr std::string_view kZombies = "Json/ZombieReference.json";
constexpr std::string_view kMissions = "Json/MissionReference.json";
constexpr std::string_view kDaily = "Json/DailyMissionReference.json";
constexpr std::string_view kBuffs = "Json/BuffReference.json";
constexpr std::string_view kPlayer = "Json/PlayerReference.json";

class Checker {
public:
    std::vector<std::string> Run() {
        CheckPlayer();
        CheckWeapons();
        CheckWeaponLevels();
        CheckZombies();
        CheckMissions();
        CheckUnlockSchedule();
        CheckUpgradeTutorial();
        CheckDailyMissions();
        CheckBuffs();
        return std::move(problems);
    }

private:
    std::vector<std::string> problems;

    void Add(std::string problem) { problems.push_back(std::move(problem)); }

    void CheckPlayer() {
        const auto& rows = Conf::PlayerReference.Rows();
        if (rows.empty()) {
            Add(File(kPlayer) + "no player row");
            return;
        }
        for (std::size_t i = 1; i < rows.size(); ++i)
            Add(Row(kPlayer, i, rows[i]->ID) + "only the first row is the player; this one is never used");
        const auto& p = *rows.front();
        const std::string at = Row(kPlayer, 0, p.ID);
        if (p.Hp < 1) Add(at + "Hp must be at least 1");
        if (p.MoveSpeed <= 0) Add(at + "MoveSpeed must be above 0 or the player never reaches the house");
        if (p.OffsetCoefficient <= 0) Add(at + "OffsetCoefficient must be above 0 or the player cannot steer");
        if (p.OffsetRange <= 0) Add(at + "OffsetRange must be above 0");
        if (p.DefaultCoin < 0) Add(at + "DefaultCoin must not be negative");
        auto weapon = GlobalConfig::GetWeaponReference(p.DefaultWeaponID);
        if (!weapon || !IsArmoryType(weapon->WeaponType)) {
            Add(at + "DefaultWeaponID " + std::to_string(p.DefaultWeaponID) + " is not a weapon the armory sells");
        }
        if (p.DefaultWeaponID != kFallbackGunID) {
            Add(at + "DefaultWeaponID must be " + std::to_string(kFallbackGunID) +
                ": the main menu falls back to that weapon, and only the default weapon is sure to be owned");
        }
    }

    void CheckWeapons() {
        const auto& rows = Conf::WeaponReference.Rows();
        std::map<std::string, std::size_t> modelRow;
        bool hasCar = false, hasRPG = false, hasDagger = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& w = *rows[i];
            const std::string at = Row(kWeapons, i, w.ID);
            const int type = w.WeaponType;
            if (type < Define::WeaponType::Handgun || type > Define::WeaponType::Dagger) {
                Add(at + "WeaponType " + std::to_string(type) + " is not a weapon type (1-6)");
                continue;
            }
            hasCar |= type == Define::WeaponType::Car;
            hasRPG |= type == Define::WeaponType::RPG;
            hasDagger |= type == Define::WeaponType::Dagger;
            if (type == Define::WeaponType::Car) {
                if (IsGunModel(w.Model)) Add(at + "the car's Model \"" + w.Model + "\" is a gun model");
                if (w.OilMass <= 0) Add(at + "the car's OilMass must be above 0");
                if (w.MoveSpeed <= 0) Add(at + "the car's MoveSpeed must be above 0");
                if (w.Attack <= 0) Add(at + "the car's Attack must be above 0");
                continue;
            }
            if (!IsGunModel(w.Model)) {
                Add(at + "Model \"" + w.Model + "\" is not a gun model of the player's rig");
            } else if (auto [it, added] = modelRow.emplace(w.Model, i); !added) {
                Add(at + "Model \"" + w.Model + "\" is also used by row " + std::to_string(it->second + 1) +
                    ": only one of the two can be shown in hand");
            }
            if (w.AttackInterval <= 0) Add(at + "AttackInterval must be above 0");
            if (w.Angle < 1 || w.Angle > 360) Add(at + "Angle must be from 1 to 360");
            if (w.Radius < 0) Add(at + "Radius must not be negative");
            if (w.MinRange < 0 || w.MinRange > w.BreakRange) Add(at + "MinRange must be from 0 to BreakRange");
            if (w.IconShadow.empty()) Add(at + "IconShadow is empty");
            if (ShowsBullets(type)) {
                if (w.PerRowCount < 1) Add(at + "PerRowCount must be at least 1 for the HUD's bullet rows");
                if (w.BulletIcon.empty() || w.GrayBulletIcon.empty())
                    Add(at + "BulletIcon and GrayBulletIcon must name the HUD's bullet sprites");
            }
            if (IsArmoryType(type)) {
                if (w.Icon.empty()) Add(at + "Icon is empty (the armory tile's picture)");
                if (w.NeedFragment < 0) Add(at + "NeedFragment must not be negative");
                if (w.Price < 0) Add(at + "Price must not be negative");
            }
            if (type == Define::WeaponType::RPG || type == Define::WeaponType::Dagger) {
                if (w.Range <= 0) Add(at + "Range must be above 0 (it is this weapon's reach)");
                if (w.BulletCount < 1)
                    Add(at + (type == Define::WeaponType::RPG ? "BulletCount (rockets per rocket box)"
                                                              : "BulletCount (the knife's refill)") +
                        " must be at least 1");
            }
            if (type == Define::WeaponType::Dagger && w.Attack <= 0) Add(at + "the knife's Attack must be above 0");
        }
        for (auto model : kGunModels) {
            if (!modelRow.contains(std::string(model)))
                Add(File(kWeapons) + "no weapon has the gun model \"" + std::string(model) + "\"");
        }
        if (!hasCar) Add(File(kWeapons) + "no car (WeaponType 3)");
        if (!hasRPG) Add(File(kWeapons) + "no rocket launcher (WeaponType 5): rocket boxes read its BulletCount");
        if (!hasDagger) Add(File(kWeapons) + "no dagger (WeaponType 6): the challenge and an empty gun need it");
        auto bonus = GlobalConfig::GetWeaponReference(Define::BounsGunID);
        if (!bonus || !IsArmoryType(bonus->WeaponType))
            Add(File(kWeapons) + "the bonus gun " + std::to_string(Define::BounsGunID) + " is not an armory weapon");
    }

    void CheckWeaponLevels() {
        const auto& rows = Conf::WeaponLevelReference.Rows();
        std::map<std::pair<int, int>, std::size_t> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& l = *rows[i];
            const std::string at = Row(kLevels, i, l.ID);
            auto weapon = GlobalConfig::GetWeaponReference(l.WeaponID);
            if (!weapon) {
                Add(at + "WeaponID " + std::to_string(l.WeaponID) + " is not a weapon");
                continue;
            }
            if (weapon->WeaponType == Define::WeaponType::Car) Add(at + "the car has no upgrade levels");
            if (auto [it, added] = seen.emplace(std::pair{l.WeaponID, l.WeaponLevel}, i); !added) {
                Add(at + "level " + std::to_string(l.WeaponLevel) + " of weapon " + std::to_string(l.WeaponID) +
                    " is also row " + std::to_string(it->second + 1) + ": only the first is used");
            }
            if (l.WeaponLevel < 0 || l.WeaponLevel > kTopWeaponLevel)
                Add(at + "WeaponLevel must be from 0 to " + std::to_string(kTopWeaponLevel));
            if (ShowsBullets(weapon->WeaponType) &&
                (l.BulletCount < 1 || l.BulletCount > kHudBulletPictures)) {
                Add(at + "magazine (BulletCount " + std::to_string(l.BulletCount) + ") must be from 1 to " +
                    std::to_string(kHudBulletPictures) + ", the HUD's bullet pictures");
            }
            if (IsArmoryType(weapon->WeaponType) && l.Range <= 0) Add(at + "Range must be above 0");
            if (l.Attack < 0) Add(at + "Attack must not be negative");
            if (l.CarryBulletCount < 0) Add(at + "CarryBulletCount must not be negative");
            if (l.HeadShot < 0 || l.HeadShot > 1000) Add(at + "HeadShot must be from 0 to 1000 (thousandths)");
            if (l.Price < -1) Add(at + "Price must be -1 (top level) or a price");
        }
        // Every level a weapon can be looked up at: armory guns 0 (not owned: picked up on the
        // road, the bonus gun on trial) up to 10; the rocket launcher and the knife at least 0,
        // their saved level.
        for (const auto& w : Conf::WeaponReference) {
            const int type = w->WeaponType;
            if (type == Define::WeaponType::Car || type < Define::WeaponType::Handgun ||
                type > Define::WeaponType::Dagger)
                continue;
            const int top = IsArmoryType(type) ? kTopWeaponLevel : 0;
            const std::string at = Row(kWeapons, Conf::WeaponReference.IndexOf(w->ID), w->ID);
            for (int level = 0; level <= top; ++level) {
                auto row = GlobalConfig::GetWeaponLevelReference(w->ID, level);
                if (!row) {
                    Add(at + "no WeaponLevelReference row for level " + std::to_string(level));
                    continue;
                }
                if (!IsArmoryType(type)) continue;
                if (level == kTopWeaponLevel && row->Price != -1)
                    Add(at + "level " + std::to_string(level) + " is the top level, its Price must be -1");
                if (level < kTopWeaponLevel && row->Price < 0)
                    Add(at + "level " + std::to_string(level) + " has Price -1, so upgrades stop before level " +
                        std::to_string(kTopWeaponLevel));
            }
        }
    }

    void CheckZombies() {
        const auto& rows = Conf::ZombieReference.Rows();
        auto player = GlobalConfig::GetPlayerReference();
        std::map<int, std::vector<std::size_t>> byLevel;
        std::vector<std::size_t> guides;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& z = *rows[i];
            const std::string at = Row(kZombies, i, z.ID);
            if (!IsZombieModel(z.Model)) Add(at + "Model \"" + z.Model + "\" is not a zombie model");
            if (z.SpeedType < Define::SpeedType::Idle || z.SpeedType > Define::SpeedType::Fast)
                Add(at + "SpeedType must be 0, 1 or 2");
            if (z.ZombieType == Define::ZombieType::Guide) {
                guides.push_back(i);
            } else if (z.ZombieType == Define::ZombieType::Normal) {
                if (IsLevel(z.LevelID) || z.LevelID == kChallengeZombieLevel)
                    byLevel[z.LevelID].push_back(i);
                else
                    Add(at + "no battle places zombies of level " + std::to_string(z.LevelID) +
                        " (levels 1-20, -1 for the challenges)");
            } else {
                Add(at + "ZombieType must be 1 (road) or 2 (tutorial)");
            }
            if (z.Hp < 0 || z.Attack < 0 || z.Speed < 0) Add(at + "Hp, Attack and Speed must not be negative");
            if (z.BornRange <= 0) Add(at + "BornRange must be above 0 or the zombie is never created");
            if (z.SearchRange < 0) Add(at + "SearchRange must not be negative");
            if (z.AttackRange <= 0) Add(at + "AttackRange must be above 0");
            if (z.SpeedType != Define::SpeedType::Idle && z.Speed <= 0)
                Add(at + "a walker or runner needs a Speed above 0");
            if (player && z.Attack > player->Hp)
                Add(at + "Attack exceeds the player's Hp, so this zombie never bites");
            if (std::abs(z.X) > Define::MaxMoveDistance) Add(at + "X lies off the road (beyond +-10)");
            if (z.Z <= 0) Add(at + "Z must be ahead of the start (above 0)");
        }
        if (guides.empty()) Add(File(kZombies) + "no tutorial zombie (ZombieType 2) for the first battle");
        for (std::size_t k = 1; k < guides.size(); ++k)
            Add(Row(kZombies, guides[k], rows[guides[k]]->ID) + "only the first tutorial zombie is used");
        if (!guides.empty() && rows[guides.front()]->Model != Define::ZombieModel::Zombie1)
            Add(Row(kZombies, guides.front(), rows[guides.front()]->ID) +
                "the tutorial zombie is made from the Zombie1 pool, so its Model must be Zombie1");
        for (int level = 1; level <= kLevelCount; ++level) {
            if (!byLevel.contains(level)) Add(File(kZombies) + "level " + std::to_string(level) + " has no zombies");
        }
        if (!byLevel.contains(kChallengeZombieLevel)) Add(File(kZombies) + "the challenges (level -1) have no zombies");
        // Two zombies on one spot would stand inside each other.
        for (const auto& [level, indices] : byLevel) {
            for (std::size_t a = 0; a < indices.size(); ++a) {
                for (std::size_t b = a + 1; b < indices.size(); ++b) {
                    const auto& za = *rows[indices[a]];
                    const auto& zb = *rows[indices[b]];
                    if (std::hypot(za.X - zb.X, za.Z - zb.Z) < 0.5)
                        Add(Row(kZombies, indices[b], zb.ID) + "stands on the same spot as row " +
                            std::to_string(indices[a] + 1));
                }
            }
        }
    }

    int ZombieCount(int level) const {
        const int placedOn = level < 0 ? kChallengeZombieLevel : level;
        return static_cast<int>(GlobalConfig::GetZombieReference(placedOn).size());
    }

    void CheckMissions() {
        const auto& rows = Conf::MissionReference.Rows();
        // Per level, the row index of each star count (1-3).
        std::map<int, std::array<std::vector<std::size_t>, 4>> byLevel;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& m = *rows[i];
            const std::string at = Row(kMissions, i, m.ID);
            if (!IsLevel(m.LevelID) && !IsChallenge(m.LevelID)) {
                Add(at + "LevelID " + std::to_string(m.LevelID) +
                    " is neither a level (1-20) nor a challenge (-1..-3)");
                continue;
            }
            if (m.Stars < 1 || m.Stars > 3) {
                Add(at + "Stars must be 1, 2 or 3");
                continue;
            }
            byLevel[m.LevelID][m.Stars].push_back(i);
            if (m.Count < 0) Add(at + "Count must not be negative");
            if (m.StarsGoldReward < 0) Add(at + "StarsGoldReward must not be negative");
            if (m.FirstRewardAmout < 0) Add(at + "FirstRewardAmout must not be negative");
            if (IsLevel(m.LevelID)) {
                auto reward = GlobalConfig::GetWeaponReference(m.FirstRewardItem);
                if (!reward) {
                    Add(at + "FirstRewardItem " + std::to_string(m.FirstRewardItem) + " is not a weapon");
                } else if (reward->NeedFragment <= 0) {
                    Add(at + "FirstRewardItem " + std::to_string(m.FirstRewardItem) +
                        " needs no fragments: the result screen would never bring back its Next Mission button");
                }
                if (m.CurrentLevelIcon.empty() || m.NextLevelIcon.empty())
                    Add(at + "CurrentLevelIcon and NextLevelIcon must name sprites of the Main atlas");
                if (m.Stars == 3 && m.MissionDescription.empty())
                    Add(at + "MissionDescription is empty (the stage map shows it)");
            }
        }
        std::vector<int> expected;
        for (int level = 1; level <= kLevelCount; ++level) expected.push_back(level);
        expected.insert(expected.end(), kChallenges.begin(), kChallenges.end());
        for (int level : expected) {
            auto& stars = byLevel[level];
            for (int s = 1; s <= 3; ++s) {
                if (stars[s].empty())
                    Add(File(kMissions) + LevelName(level) + " has no " + std::to_string(s) + "-star row");
                for (std::size_t k = 1; k < stars[s].size(); ++k)
                    Add(Row(kMissions, stars[s][k], rows[stars[s][k]]->ID) + LevelName(level) + " already has a " +
                        std::to_string(s) + "-star row (row " + std::to_string(stars[s][0] + 1) + ")");
            }
            if (stars[1].empty() || stars[2].empty() || stars[3].empty()) continue;
            const auto& one = *rows[stars[1][0]];
            const auto& two = *rows[stars[2][0]];
            const auto& three = *rows[stars[3][0]];
            if (one.Count != 0)
                Add(Row(kMissions, stars[1][0], one.ID) +
                    "the 1-star row's Count must be 0 so that every win earns a star");
            if (two.Count < one.Count || three.Count < two.Count)
                Add(Row(kMissions, stars[3][0], three.ID) + "more stars must need at least as many kills (" +
                    std::to_string(one.Count) + ", " + std::to_string(two.Count) + ", " +
                    std::to_string(three.Count) + ")");
            const int zombies = ZombieCount(level);
            if (three.Count > zombies)
                Add(Row(kMissions, stars[3][0], three.ID) + "3 stars need " + std::to_string(three.Count) +
                    " kills but " + LevelName(level) + " has only " + std::to_string(zombies) + " zombies");
        }
        // The stage map and level wrapping go by row ID: the levels must come out as 1..20.
        auto list = GlobalConfig::GetMissionList();
        for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(kLevelCount); ++i) {
            if (list[i]->LevelID != static_cast<int>(i) + 1) {
                Add(File(kMissions) + "by row ID the 3-star rows list level " + std::to_string(list[i]->LevelID) +
                    " in place " + std::to_string(i + 1) + ": levels must be listed 1 to 20 in ID order");
                break;
            }
        }
    }

    // First-win fragments must unlock each locked armory gun, and stop once it is unlocked
    // (more would open its unlock dialog again).
    void CheckUnlockSchedule() {
        std::map<int, int> least;  // fragments sure to be paid so far, per weapon
        std::map<int, int> most;   // fragments that may have been paid so far
        for (int level = 1; level <= kLevelCount; ++level) {
            std::map<int, int> levelLeast, levelMost;
            int rowsOfLevel = 0;
            for (const auto& m : Conf::MissionReference) {
                if (m->LevelID != level || m->Stars < 1 || m->Stars > 3) continue;
                ++rowsOfLevel;
                levelMost[m->FirstRewardItem] = std::max(levelMost[m->FirstRewardItem], m->FirstRewardAmout);
            }
            for (const auto& [weapon, amount] : levelMost) {
                int paidByEveryRow = amount;
                int rowsPaying = 0;
                for (const auto& m : Conf::MissionReference) {
                    if (m->LevelID != level || m->Stars < 1 || m->Stars > 3 || m->FirstRewardItem != weapon) continue;
                    ++rowsPaying;
                    paidByEveryRow = std::min(paidByEveryRow, m->FirstRewardAmout);
                }
                levelLeast[weapon] = rowsPaying == rowsOfLevel ? paidByEveryRow : 0;
            }
            for (const auto& [weapon, amount] : levelMost) {
                auto w = GlobalConfig::GetWeaponReference(weapon);
                if (!w || w->NeedFragment <= 0 || amount <= 0) continue;
                if (most[weapon] >= w->NeedFragment)
                    Add(File(kMissions) + "level " + std::to_string(level) + " pays fragments of weapon " +
                        std::to_string(weapon) + ", which earlier levels already unlock");
                most[weapon] += amount;
                least[weapon] += levelLeast[weapon];
            }
        }
        auto player = GlobalConfig::GetPlayerReference();
        for (const auto& w : GlobalConfig::GetWeaponList()) {
            if (w->NeedFragment <= 0 || (player && w->ID == player->DefaultWeaponID)) continue;
            if (least[w->ID] < w->NeedFragment)
                Add(Row(kWeapons, Conf::WeaponReference.IndexOf(w->ID), w->ID) + "needs " +
                    std::to_string(w->NeedFragment) + " fragments but the levels' first wins pay only " +
                    std::to_string(least[w->ID]));
        }
    }

    // On level 3 the upgrade tutorial shows the first armory weapon's Price while the armory
    // upgrades the equipped weapon, on a first run the default weapon at level 1.
    void CheckUpgradeTutorial() {
        auto player = GlobalConfig::GetPlayerReference();
        auto list = GlobalConfig::GetWeaponList();
        if (!player || list.empty()) return;
        const auto& first = list.front();
        const std::string at = Row(kWeapons, Conf::WeaponReference.IndexOf(first->ID), first->ID);
        if (first->ID != player->DefaultWeaponID) {
            Add(at + "the first armory weapon must be the default weapon, whose upgrade the tutorial teaches");
            return;
        }
        auto upgrade = GlobalConfig::GetWeaponLevelReference(first->ID, 1);
        if (!upgrade) return;
        if (first->Price != upgrade->Price)
            Add(at + "Price " + std::to_string(first->Price) + " must equal the level-1 upgrade price " +
                std::to_string(upgrade->Price) + " that the upgrade tutorial shows");
        int coins = player->DefaultCoin;
        for (int level : {1, 2}) {
            auto win = GlobalConfig::GetMissionReferenceByKillCount(level, 0);
            if (win) coins += win->StarsGoldReward;
        }
        if (coins < upgrade->Price)
            Add(Row(kPlayer, 0, player->ID) + "a player reaches level 3 with " + std::to_string(coins) +
                " coins at least, too few for the tutorial's upgrade (" + std::to_string(upgrade->Price) + ")");
    }

    void CheckDailyMissions() {
        const auto& rows = Conf::DailyMissionReference.Rows();
        std::set<int> ids;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& d = *rows[i];
            const std::string at = Row(kDaily, i, d.ID);
            if (d.ID < 1 || d.ID > kDailyMissionCount) Add(at + "ID must be a daily mission counter (1-6)");
            ids.insert(d.ID);
            if (d.Count < 1) Add(at + "Count must be at least 1");
            if (d.GoldReward < 0) Add(at + "GoldReward must not be negative");
            if (d.Description.empty()) Add(at + "Description is empty");
        }
        for (int id = 1; id <= kDailyMissionCount; ++id) {
            if (!ids.contains(id)) Add(File(kDaily) + "no daily mission " + std::to_string(id));
        }
    }

    void CheckBuffs() {
        const auto& rows = Conf::BuffReference.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& b = *rows[i];
            const std::string at = Row(kBuffs, i, b.ID);
            if (b.BuffType != Define::BuffType::BounsAttack && b.BuffType != Define::BuffType::HeadshotProbability)
                Add(at + "BuffType must be 1 (attack bonus) or 2 (head-shot bonus)");
            if (b.DurationTime < 1) Add(at + "DurationTime must be at least 1 second");
            if (b.Value <= 0) Add(at + "Value must be above 0");
        }
        // The HUD and the buff expiry treat the ID as the buff type.
        for (int type : {Define::BuffType::BounsAttack, Define::BuffType::HeadshotProbability}) {
            auto buff = GlobalConfig::GetBuffReference(type);
            if (!buff)
                Add(File(kBuffs) + "no buff with ID " + std::to_string(type));
            else if (buff->BuffType != type)
                Add(Row(kBuffs, Conf::BuffReference.IndexOf(type), type) + "buff " + std::to_string(type) +
                    " must have BuffType " + std::to_string(type));
        }
    }
};

}  // namespace

std::vector<std::string> CheckConfigData() { return Checker().Run(); }

}  // namespace game
