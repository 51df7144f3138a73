#include "game/core/player_system.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/host/platform_host.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"

namespace game {
namespace {

// Looked up on each call rather than kept, so the accessors follow whichever store is current;
// with none they throw instead of answering with made-up values.
engine::KeyValueStore& Store() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("the saved progress was used before a save store was opened");
    return *store;
}

constexpr int IntMax = std::numeric_limits<int>::max();

// Saved integers are 32-bit; a stored value outside [low, high] is taken to its nearest end, so
// a damaged or edited save never feeds the game a count it cannot add to.
int ReadInt(std::string_view key, int low = std::numeric_limits<int>::min(), int high = IntMax) {
    const long long value = Store().GetInt(key);
    return static_cast<int>(std::clamp<long long>(value, low, high));
}
void WriteInt(std::string_view key, int value) { Store().SetInt(key, value); }
// True only for a stored 1.
bool ReadBool(std::string_view key) { return Store().GetInt(key) == 1; }
void WriteBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

// The name of a saved integer made of a word and a number ("DailyMission3"), built on the
// stack: a kill counts a daily mission and the battle reads a weapon's level every frame, and a
// string that long takes the heap where the standard library's in-place buffer is short (10
// characters in the browser build's 32-bit one).
class Key {
public:
    Key(std::string_view word, int id) {
        if (word.size() > sizeof(name) - 12) throw std::logic_error("the saved integer's name '" + std::string(word) + "' is too long");
        std::copy(word.begin(), word.end(), name);
        length = static_cast<size_t>(std::to_chars(name + word.size(), name + sizeof(name), id).ptr - name);
    }
    operator std::string_view() const { return {name, length}; }

private:
    char name[64];
    size_t length = 0;
};

int AddClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), IntMax));
}

// The most stars a level can earn.
constexpr int MaxStars = 3;

}  // namespace

int PlayerSystem::GetReallyLevel(int currentLevel) {
    const int n = static_cast<int>(GlobalConfig::GetMissionList().size());
    // An empty table is handled apart because a remainder by 0 is undefined. A remainder of 0
    // gives the fixed number 20: with 20 missions, level 20 stays 20, level 21 becomes 1 and level
    // 40 becomes 20 again.
    const int r = n == 0 ? currentLevel : currentLevel % n;
    // A multiple of the table's length plays level 20, whatever the table's length: the rule the
    // first campaign of twenty levels was made with, kept as it is (so level 60 of sixty plays
    // level 20's mission).
    return r != 0 ? r : 20;
}

engine::KeyValueStore::WriteBatch PlayerSystem::SaveTogether() { return Store().Batch(); }
std::optional<engine::KeyValueStore::WriteBatch> PlayerSystem::SaveTogetherIfOpen() {
    std::optional<engine::KeyValueStore::WriteBatch> together;
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) together.emplace(store->Batch());
    return together;
}

// ---- progress ----
bool PlayerSystem::GetIsInitGameData() { return ReadBool("IsInitGameData"); }
void PlayerSystem::SetIsInitGameData(bool value) {
    IsFirstInitGameData = true;
    WriteBool("IsInitGameData", value);
}
int PlayerSystem::GetEquippedWeaponID() {
    const int id = ReadInt("EquippedWeaponID");
    if (GlobalConfig::GetWeaponReference(id)) return id;
    // A weapon the tables do not have (an edited save, or one of a version with more guns):
    // the player's first gun is taken instead; the saved value stays until a gun is chosen.
    PlayerReferencePtr player = GlobalConfig::GetPlayerReference();
    const int fallback = player ? player->DefaultWeaponID : id;
    engine::Log::Warning("save file: the equipped weapon " + std::to_string(id) +
                         " is not a weapon of Json/WeaponReference; weapon " + std::to_string(fallback) + " is used");
    return fallback;
}
void PlayerSystem::SetEquippedWeaponID(int weaponID) {
    EquippedWeaponID = weaponID;
    WriteInt("EquippedWeaponID", weaponID);
}
int PlayerSystem::GetWeaponLevel(int levelID) { return ReadInt(Key("WeaponLevel", levelID), 0, MaxWeaponLevel); }
void PlayerSystem::SetWeaponLevel(int levelID, int level) { WriteInt(Key("WeaponLevel", levelID), level); }
int PlayerSystem::GetCoin() { return ReadInt("Coin", 0); }
void PlayerSystem::SetCoin(int addCoin) {
    Coin = AddClamped(Coin, addCoin);
    OnRefreshCoin();
    WriteInt("Coin", Coin);
}
int PlayerSystem::GetCurrentMaxLevel() { return ReadInt("CurrentMaxLevel", 1, MaxLevel); }
void PlayerSystem::SetCurrentMaxLevel(int level) {
    CurrentMaxLevel = level;
    WriteInt("CurrentMaxLevel", level);
}
bool PlayerSystem::GetIsHaveNewGun() { return ReadBool("IsHaveNewGun"); }
void PlayerSystem::SetIsHaveNewGun(bool value) {
    IsHaveNewGun = value;
    WriteBool("IsHaveNewGun", value);
}
bool PlayerSystem::GetIsPlayedCgAnimation() { return ReadBool("IsPlayedCGAnimation"); }
void PlayerSystem::SetIsPlayedCgAnimation(bool value) {
    IsPlayedCgAnimation = value;
    WriteBool("IsPlayedCGAnimation", value);
}
bool PlayerSystem::GetIsCompleteGuide() { return ReadBool("IsCompleteGuide"); }
void PlayerSystem::SetIsCompleteGuide(bool value) {
    IsCompleteGuide = value;
    WriteBool("IsCompleteGuide", value);
}
bool PlayerSystem::GetIsCompleteUpgradeGunGuide() { return ReadBool("IsCompleteUpgradeGunGuide"); }
void PlayerSystem::SetIsCompleteUpgradeGunGuide(bool value) {
    IsCompleteUpgradeGunGuide = value;
    WriteBool("IsCompleteUpgradeGunGuide", value);
}
bool PlayerSystem::GetIsCurrentChallengeLevelCompleted() { return ReadBool("IsCurrentChallengeLevelCompleted"); }
void PlayerSystem::SetIsCurrentChallengeLevelCompleted(bool value) {
    IsCurrentChallengeLevelCompleted = value;
    WriteBool("IsCurrentChallengeLevelCompleted", value);
}
bool PlayerSystem::GetIsBounsGun() { return ReadBool("IsBounsGun"); }
void PlayerSystem::SetIsBounsGun(bool value) { WriteBool("IsBounsGun", value); }
int PlayerSystem::GetLastGunID() {
    const int id = ReadInt("LastGunID");
    if (GlobalConfig::GetWeaponReference(id) && GetWeaponLevel(id) > 0) return id;
    PlayerReferencePtr player = GlobalConfig::GetPlayerReference();
    return player ? player->DefaultWeaponID : id;
}
void PlayerSystem::SetLastGunID(int weaponID) {
    LastGunID = weaponID;
    WriteInt("LastGunID", weaponID);
}
int PlayerSystem::GetWeaponFragment(int weaponID) { return ReadInt(Key("WeaponFragment", weaponID), 0); }
void PlayerSystem::SetWeaponFragment(int weaponID, int addCount) {
    WriteInt(Key("WeaponFragment", weaponID), AddClamped(GetWeaponFragment(weaponID), addCount));
}
bool PlayerSystem::GetIsFirstPassLevel(int level) { return ReadInt(Key("IsFistPassLevel", level)) == 0; }
void PlayerSystem::SetIsFirstPassLevel(int level, bool isFirstPassLevel) {
    WriteInt(Key("IsFistPassLevel", level), isFirstPassLevel ? 0 : 1);
}
int PlayerSystem::GetStars(int levelID) { return ReadInt(Key("Stars", levelID), 0, MaxStars); }
void PlayerSystem::SetStars(int levelID, int stars) { WriteInt(Key("Stars", levelID), stars); }
int PlayerSystem::GetDailyMission(int id) { return ReadInt(Key("DailyMission", id), 0); }
void PlayerSystem::SetDailyMission(int id) { WriteInt(Key("DailyMission", id), AddClamped(GetDailyMission(id), 1)); }
void PlayerSystem::InitDailyMission(int id) { WriteInt(Key("DailyMission", id), 0); }
bool PlayerSystem::GetIsGetDailyMissionReward(int id) { return ReadBool(Key("IsGetDailyMissionReward", id)); }
void PlayerSystem::SetIsGetDailyMissionReward(int id, bool value) {
    WriteBool(Key("IsGetDailyMissionReward", id), value);
}
std::string PlayerSystem::GetDailyMissionIDS() {
    if (Store().GetString("DailyMissionIDs").empty()) Store().SetString("DailyMissionIDs", "1,2,3");
    return Store().GetString("DailyMissionIDs");
}
void PlayerSystem::SetDailyMissionIDs(const std::string& ids) { Store().SetString("DailyMissionIDs", ids); }
LocalDateTime PlayerSystem::GetLastRandomDailyMissionsTime() {
    LocalDateTime time;
    // Missing, empty or unreadable: 1970, so the next start draws new missions.
    LocalDateTime::TryParse(Store().GetString("LastRandomDailyMissionsTime"), time);
    return time;
}
void PlayerSystem::SetLastRandomDailyMissionsTime(const LocalDateTime& time) {
    Store().SetString("LastRandomDailyMissionsTime", time.ToText());
}

// ---- overrides ----
bool PlayerSystem::GetIsPlayerConfig() { return ReadBool(TuningMasterSwitchKey); }
void PlayerSystem::SetIsPlayerConfig(bool value) {
    IsPlayerConfig = value;
    WriteBool(TuningMasterSwitchKey, value);
}
bool PlayerSystem::GetOverrideFlag(TuningOverride which) { return ReadBool(TuningOverrideOf(which).flagKey); }
void PlayerSystem::SetOverrideFlag(TuningOverride which, bool value) {
    const TuningOverrideRow& row = TuningOverrideOf(which);
    state.*row.flag = value;
    WriteBool(row.flagKey, value);
}
int PlayerSystem::GetOverrideValue(TuningOverride which) {
    const TuningOverrideRow& row = TuningOverrideOf(which);
    return row.valueKey ? std::min(ReadInt(row.valueKey), row.maxValue) : 0;
}
void PlayerSystem::SetOverrideValue(TuningOverride which, int value) {
    const TuningOverrideRow& row = TuningOverrideOf(which);
    if (!row.valueKey) throw std::logic_error(std::string(row.flagKey) + " is a switch without a value");
    state.*row.value = std::min(value, row.maxValue);
    WriteInt(row.valueKey, value);
}

// Judges from the mirrors, so saved overrides count only after InitGmData or a setter has filled
// them. A stay percentage of 0 applies while the search range is on at 15, but not when that range
// is 0 or switched off. The call to itself goes one level deep, since the search range does not
// take that branch.
bool PlayerSystem::OverrideApplies(TuningOverride which) {
    const TuningOverrideRow& row = TuningOverrideOf(which);
    if (!IsPlayerConfig || !(state.*row.flag)) return false;
    // With no number to judge, the flag alone decides; this has to come before row.value is used.
    if (!row.valueKey) return true;
    const int value = state.*row.value;
    // A zombie's waiting chance may be 0 %, and it only means something to a zombie whose
    // search range is overridden as well.
    if (which == TuningOverride::ZombieStayPercent)
        return value >= 0 && OverrideApplies(TuningOverride::ZombieSearchRange);
    return value > 0;
}

void PlayerSystem::InitGmData() {
    IsPlayerConfig = GetIsPlayerConfig();
    for (const TuningOverrideRow& row : TuningOverrides) {
        state.*row.flag = ReadBool(row.flagKey);
        if (row.valueKey) state.*row.value = GetOverrideValue(row.id);
    }
}

void PlayerSystem::WriteFirstRunDefaults() {
    // Everything is checked before the first write: a start that fails here leaves the save as
    // it was, and the next start tries the first run again.
    PlayerReferencePtr player = GlobalConfig::GetPlayerReference();
    if (!player) throw engine::AssetError("Json/PlayerReference: the player table has no row");
    if (!GlobalConfig::GetWeaponReference(player->DefaultWeaponID))
        throw engine::AssetError("Json/PlayerReference: DefaultWeaponID " + std::to_string(player->DefaultWeaponID) +
                                 " is not a weapon of Json/WeaponReference");
    // Only what is missing: a save whose first-run flag was lost or changed keeps its progress.
    engine::KeyValueStore& store = Store();
    auto together = SaveTogether();
    if (!store.HasKey("EquippedWeaponID")) SetEquippedWeaponID(player->DefaultWeaponID);
    if (!store.HasKey(Key("WeaponLevel", player->DefaultWeaponID))) SetWeaponLevel(player->DefaultWeaponID, 1);
    if (!store.HasKey("Coin")) {
        Coin = 0;
        SetCoin(player->DefaultCoin);
    }
    if (!store.HasKey("CurrentMaxLevel")) SetCurrentMaxLevel(1);
    SetIsInitGameData(true);
}

void PlayerSystem::InitGameData() {
    IsBackToMainScene = true;
    IsFirstInitGameData = GetIsInitGameData();
    if (!IsInitDataConfig) {
        Conf::InitConfSettings();
        // Only once the tables loaded: a failed load is tried again, never taken for done.
        IsInitDataConfig = true;
    }
    if (!IsFirstInitGameData) WriteFirstRunDefaults();
    if (!IsInitGameData) {
        IsInitGameData = true;
        Global::InitSpritePacker();
        if (engine::PlatformHost* host = engine::PlatformHost::Current()) {
            host->InitAnalytics();
            host->ActivateAppEvents();
        }
        IsHaveNewGun = GetIsHaveNewGun();
        Coin = GetCoin();
        EquippedWeaponID = GetEquippedWeaponID();
        SelectedWeaponID = EquippedWeaponID;
        IsPlayedCgAnimation = GetIsPlayedCgAnimation();
        IsCompleteGuide = GetIsCompleteGuide();
        IsCanGuideShoot = IsCompleteGuide;
        IsCanGuideMove = IsCompleteGuide;
        IsCompleteUpgradeGunGuide = GetIsCompleteUpgradeGunGuide();
        // A chosen challenge (-1..-3) leaves the current level as saved: the challenge is
        // played on the side, as its dialog starts it.
        CurrentLevel = LevelChoice && *LevelChoice > 0 ? *LevelChoice : GetCurrentMaxLevel();
        if (LevelChoice && *LevelChoice < 0) CurrentSpecialLevel = *LevelChoice;
        CurrentMaxLevel = GetCurrentMaxLevel();
        LastRandomDailyMissionsTime = GetLastRandomDailyMissionsTime();
        IsCurrentChallengeLevelCompleted = GetIsCurrentChallengeLevelCompleted();
        RotateDailyMissions();
    }
    ResetBattle();
}

void PlayerSystem::ResetBattle() {
    Weapons.clear();
    CurrentWeaponType = Define::WeaponType::Handgun;
    Displacement = 0;
    NowDistance = 0;
    KillTotalCount = 0;
    RPGBulletCount = 0;
    IsDriveCar = false;
    IsStartGame = false;
    IsGameOver = false;
}

void PlayerSystem::RotateDailyMissions() {
    const LocalDateTime now = Now();
    // Only once 24 hours have passed, and never when the clock went backwards; at once when the
    // saved draw is not one the missions screen can show.
    if (now.WholeDaysSince(LastRandomDailyMissionsTime) <= 0 && DailyMissionIDsAreValid()) return;

    const auto missions = GlobalConfig::GetDailyMissionList();
    auto together = SaveTogether();
    for (const auto& mission : missions) {
        InitDailyMission(mission->ID);
        SetIsGetDailyMissionReward(mission->ID, false);
    }
    // Three draws among every position but the first: the first mission always stays.
    const std::vector<int> ids = Global::RandomMums(missions, 3);
    std::ostringstream joined;
    for (size_t i = 0; i < ids.size(); ++i) joined << (i ? "," : "") << ids[i];
    SetDailyMissionIDs(joined.str());
    SetLastRandomDailyMissionsTime(now);
    // The setter leaves the mirror alone; without this a second call would draw again.
    LastRandomDailyMissionsTime = now;
}

bool PlayerSystem::DailyMissionIDsAreValid() {
    const std::string ids = Store().GetString("DailyMissionIDs");
    const auto missions = GlobalConfig::GetDailyMissionList();
    if (missions.empty()) return true;  // nothing to draw from
    // What a draw leaves: the first mission and all but three of the others (at most all of them).
    const size_t drawn = missions.size() - std::min<size_t>(3, missions.size() - 1);
    std::vector<int> seen;
    size_t start = 0;
    while (start <= ids.size()) {
        const size_t comma = std::min(ids.find(',', start), ids.size());
        const std::string_view part(ids.data() + start, comma - start);
        start = comma + 1;
        int id = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), id);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) return false;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) return false;
        if (!GlobalConfig::GetDailyMissionReference(id)) return false;
        seen.push_back(id);
    }
    return seen.size() == drawn;
}

void PlayerSystem::ResetForTests() {
    // Assigned into the existing object, not replaced by another, so the references that
    // PlayerSystem binds to its fields stay valid. The save store is not touched.
    state = PlayerSystemState{};
    events = PlayerSystemEvents{};
    Now = [] { return LocalDateTime::Now(); };
    Global::ResetForTests();
}

}  // namespace game
