#include "game/core/player_system.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/platform/host.h"
#include "engine/scene/world.h"
#include "engine/store/kv_store.h"
#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/scenes/global.h"

namespace game {
namespace {

engine::KeyValueStore& Store() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("the saved progress was used before a save store was opened");
    return *store;
}

// Saved integers are 32-bit; a stored value outside that range is taken to its nearest end.
int ReadInt(const std::string& key) {
    const long long value = Store().GetInt(key);
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
void WriteInt(const std::string& key, int value) { Store().SetInt(key, value); }
// True only for a stored 1.
bool ReadBool(const std::string& key) { return Store().GetInt(key) == 1; }
void WriteBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

std::string Key(const char* word, int id) { return word + std::to_string(id); }

int AddClamped(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int PlayerSystem::GetReallyLevel(int currentLevel) {
    const int n = static_cast<int>(GlobalConfig::GetMissionList().size());
    const int r = n == 0 ? currentLevel : currentLevel % n;
    return r != 0 ? r : 20;
}

// ---- progress ----
bool PlayerSystem::GetIsInitGameData() { return ReadBool("IsInitGameData"); }
void PlayerSystem::SetIsInitGameData(bool value) {
    IsFirstInitGameData = true;
    WriteBool("IsInitGameData", value);
}
int PlayerSystem::GetEquippedWeaponID() { return ReadInt("EquippedWeaponID"); }
void PlayerSystem::SetEquippedWeaponID(int weaponID) {
    EquippedWeaponID = weaponID;
    WriteInt("EquippedWeaponID", weaponID);
}
int PlayerSystem::GetWeaponLevel(int levelID) { return ReadInt(Key("WeaponLevel", levelID)); }
void PlayerSystem::SetWeaponLevel(int levelID, int level) { WriteInt(Key("WeaponLevel", levelID), level); }
int PlayerSystem::GetCoin() { return ReadInt("Coin"); }
void PlayerSystem::SetCoin(int addCoin) {
    Coin = AddClamped(Coin, addCoin);
    OnRefreshCoin();
    WriteInt("Coin", Coin);
}
int PlayerSystem::GetCurrentMaxLevel() { return ReadInt("CurrentMaxLevel"); }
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
int PlayerSystem::GetWeaponFragment(int weaponID) { return ReadInt(Key("WeaponFragment", weaponID)); }
void PlayerSystem::SetWeaponFragment(int weaponID, int addCount) {
    WriteInt(Key("WeaponFragment", weaponID), AddClamped(GetWeaponFragment(weaponID), addCount));
}
bool PlayerSystem::GetIsFirstPassLevel(int level) { return ReadInt(Key("IsFistPassLevel", level)) == 0; }
void PlayerSystem::SetIsFirstPassLevel(int level, bool isFirstPassLevel) {
    WriteInt(Key("IsFistPassLevel", level), isFirstPassLevel ? 0 : 1);
}
int PlayerSystem::GetStars(int levelID) { return ReadInt(Key("Stars", levelID)); }
void PlayerSystem::SetStars(int levelID, int stars) { WriteInt(Key("Stars", levelID), stars); }
int PlayerSystem::GetDailyMission(int id) { return ReadInt(Key("DailyMission", id)); }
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
#define DER_OVERRIDE_FLAG(Name)                                    \
    bool PlayerSystem::Get##Name() { return ReadBool(#Name); }     \
    void PlayerSystem::Set##Name(bool value) {                     \
        Name = value;                                              \
        WriteBool(#Name, value);                                   \
    }
#define DER_OVERRIDE_VALUE(Name)                                   \
    int PlayerSystem::Get##Name() { return ReadInt(#Name); }       \
    void PlayerSystem::Set##Name(int value) {                      \
        Name = value;                                              \
        WriteInt(#Name, value);                                    \
    }
DER_OVERRIDE_FLAG(IsPlayerConfig)
DER_OVERRIDE_FLAG(IsHideGameUIConfig)
DER_OVERRIDE_FLAG(IsHandgunAttackConfig)
DER_OVERRIDE_VALUE(HandgunAttackConfig)
DER_OVERRIDE_FLAG(IsMachineGunAttackConfig)
DER_OVERRIDE_VALUE(MachineGunAttackConfig)
DER_OVERRIDE_FLAG(IsMachineGunBulletCountConfig)
DER_OVERRIDE_VALUE(MachineGunBulletCountConfig)
DER_OVERRIDE_FLAG(IsMachineGunBulletIntervalConfig)
DER_OVERRIDE_VALUE(MachineGunBulletIntervalConfig)
DER_OVERRIDE_FLAG(IsCarSpeedConfig)
DER_OVERRIDE_VALUE(CarSpeedConfig)
DER_OVERRIDE_FLAG(IsZombieHpConfig)
DER_OVERRIDE_VALUE(ZombieHpConfig)
DER_OVERRIDE_FLAG(IsZombieSearchRangeConfig)
DER_OVERRIDE_VALUE(ZombieSearchRangeConfig)
DER_OVERRIDE_FLAG(IsZombieBornRangeConfig)
DER_OVERRIDE_VALUE(ZombieBornRangeConfig)
DER_OVERRIDE_FLAG(IsZombieStayPercentConfig)
DER_OVERRIDE_VALUE(ZombieStayPercentConfig)
#undef DER_OVERRIDE_FLAG
#undef DER_OVERRIDE_VALUE

void PlayerSystem::InitGmData() {
    IsPlayerConfig = GetIsPlayerConfig();
    IsHideGameUIConfig = GetIsHideGameUIConfig();
    IsHandgunAttackConfig = GetIsHandgunAttackConfig();
    HandgunAttackConfig = GetHandgunAttackConfig();
    IsMachineGunAttackConfig = GetIsMachineGunAttackConfig();
    MachineGunAttackConfig = GetMachineGunAttackConfig();
    IsMachineGunBulletCountConfig = GetIsMachineGunBulletCountConfig();
    MachineGunBulletCountConfig = GetMachineGunBulletCountConfig();
    IsMachineGunBulletIntervalConfig = GetIsMachineGunBulletIntervalConfig();
    MachineGunBulletIntervalConfig = GetMachineGunBulletIntervalConfig();
    IsCarSpeedConfig = GetIsCarSpeedConfig();
    CarSpeedConfig = GetCarSpeedConfig();
    IsZombieHpConfig = GetIsZombieHpConfig();
    ZombieHpConfig = GetZombieHpConfig();
    IsZombieSearchRangeConfig = GetIsZombieSearchRangeConfig();
    ZombieSearchRangeConfig = GetZombieSearchRangeConfig();
    IsZombieBornRangeConfig = GetIsZombieBornRangeConfig();
    ZombieBornRangeConfig = GetZombieBornRangeConfig();
    IsZombieStayPercentConfig = GetIsZombieStayPercentConfig();
    ZombieStayPercentConfig = GetZombieStayPercentConfig();
}

void PlayerSystem::InitGameData() {
    IsBackToMainScene = true;
    IsFirstInitGameData = GetIsInitGameData();
    if (!IsInitDataConfig) {
        IsInitDataConfig = true;
        Conf::InitConfSettings();
    }
    if (!IsFirstInitGameData) {
        // First start of this installation: the defaults of the player row.
        IsFirstInitGameData = true;
        SetIsInitGameData(true);
        PlayerReferencePtr player = GlobalConfig::GetPlayerReference();
        if (!player) throw std::runtime_error("Json/PlayerReference: the player table has no row");
        SetEquippedWeaponID(player->DefaultWeaponID);
        SetWeaponLevel(player->DefaultWeaponID, 1);
        SetCoin(player->DefaultCoin);
        SetCurrentMaxLevel(1);
    }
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
        CurrentLevel = GetCurrentMaxLevel();
        CurrentMaxLevel = GetCurrentMaxLevel();
        LastRandomDailyMissionsTime = GetLastRandomDailyMissionsTime();
        IsCurrentChallengeLevelCompleted = GetIsCurrentChallengeLevelCompleted();
        RotateDailyMissions();
    }
    IsGameOver = false;
    KillTotalCount = 0;
}

void PlayerSystem::RotateDailyMissions() {
    const LocalDateTime now = Now();
    // Only once 24 hours have passed, and never when the clock went backwards.
    if (now.WholeDaysSince(LastRandomDailyMissionsTime) <= 0) return;

    const auto missions = GlobalConfig::GetDailyMissionList();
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
}

void PlayerSystem::ResetForTests() {
    IsBackToMainScene = IsFirstInitGameData = IsInitGameData = IsInitDataConfig = false;
    IsDebug = true;
    IsSoundOff = IsMusicOff = IsStartGame = IsGameOver = false;
    Volume = 1.0f;
    CurrentLevel = CurrentSpecialLevel = 0;
    CurrentMaxLevel = 1;
    Weapons.clear();
    CurrentWeaponType = 0;
    Displacement = 0;
    Target.Reset();
    KillTotalCount = 0;
    IsInvincible = IsDriveCar = IsCanHitZombies = false;
    Global::spriteAtlases.clear();
    IsPlayerConfig = IsHideGameUIConfig = false;
    IsHandgunAttackConfig = IsMachineGunAttackConfig = IsMachineGunBulletCountConfig = false;
    IsMachineGunBulletIntervalConfig = IsCarSpeedConfig = IsZombieHpConfig = false;
    IsZombieSearchRangeConfig = IsZombieBornRangeConfig = IsZombieStayPercentConfig = false;
    HandgunAttackConfig = MachineGunAttackConfig = MachineGunBulletCountConfig = 0;
    MachineGunBulletIntervalConfig = CarSpeedConfig = ZombieHpConfig = 0;
    ZombieSearchRangeConfig = ZombieBornRangeConfig = ZombieStayPercentConfig = 0;
    Coin = EquippedWeaponID = SelectedWeaponID = 0;
    IsPlayedCgAnimation = false;
    AllDistance = NowDistance = 0;
    LastRandomDailyMissionsTime = LocalDateTime{};
    InitGunsAnimator.clear();
    IsCompleteGuide = IsCompleteUpgradeGunGuide = IsHaveNewGun = false;
    IsGuide = IsCanGuideShoot = IsCanGuideMove = IsCanShoot = false;
    RPGBulletCount = 0;
    LastGunID = 201;
    SceneType = Define::SceneType::Normal;
    IsCurrentChallengeLevelCompleted = false;
    Now = [] { return LocalDateTime::Now(); };

    EventRefreshDistance.Clear();
    EventRefreshAttacked.Clear();
    EventChangeWeapon.Clear();
    EventRefreshCurrentBulletCount.Clear();
    EventRefreshRemainingBulletCount.Clear();
    EventRefreshShowPlayer.Clear();
    EventRefreshWeapon.Clear();
    EventRefreshKillTotalCount.Clear();
    EventBeHitZombies.Clear();
    EventRefreshOil.Clear();
    EventShowOilMass.Clear();
    EventPointUp.Clear();
    EventHandActive.Clear();
    EventShoot.Clear();
    EventJump.Clear();
    EventSupplementBullet.Clear();
    EventSupplementRPGBullet.Clear();
    EventReloadComplete.Clear();
    EventRefreshBuff.Clear();
    EventShowCurrentGunShadow.Clear();
    EventRefreshSelectedGun.Clear();
    EventRefreshBuyGun.Clear();
    EventRefreshMission.Clear();
    EventRPGAttackZombies.Clear();
    EventDaggerShootComplete.Clear();
    EventRefreshCoin.Clear();
    EventShowGuide.Clear();
    EventShootRPG.Clear();
    EventGuideUpgradeGun.Clear();
    EventCompleteGuideUpgradeGun.Clear();
    EventRevive.Clear();
}

}  // namespace game
