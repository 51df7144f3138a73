// game/core/player_system.h — the one global state of the game: run-time flags and counters,
// the weapons carried, the object zombies chase, the thirty-one named events through which
// gameplay objects and screens talk, and the accessors of the saved progress.
//
// Every member belongs to the class and lives for the whole process, across scene loads.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "game/config/client_weapon.h"
#include "game/config/weapon_reference.h"
#include "game/core/define.h"
#include "game/core/event.h"
#include "game/core/local_date_time.h"

namespace game {

class BaseZombie;

class PlayerSystem final {
public:
    PlayerSystem() = delete;

    // ---- run-time state (defaults are the values at process start) ----
    static inline bool IsBackToMainScene = false;
    static inline bool IsFirstInitGameData = false;
    static inline bool IsInitGameData = false;
    static inline bool IsInitDataConfig = false;
    static inline bool IsDebug = true;
    static inline bool IsSoundOff = false;
    static inline bool IsMusicOff = false;
    static inline bool IsStartGame = false;
    static inline bool IsGameOver = false;
    static inline float Volume = 1.0f;
    static inline int CurrentLevel = 0;
    static inline int CurrentSpecialLevel = 0;
    static inline int CurrentMaxLevel = 1;
    static inline std::map<int, ClientWeapon> Weapons;
    static inline int CurrentWeaponType = 0;
    static inline float Displacement = 0;
    static inline engine::Ref<engine::Transform> Target;
    static inline int KillTotalCount = 0;
    static inline bool IsInvincible = false;
    static inline bool IsDriveCar = false;
    static inline bool IsCanHitZombies = false;

    // Tuning overrides of the hidden test screen (mirrors of saved values).
    static inline bool IsPlayerConfig = false;
    static inline bool IsHideGameUIConfig = false;
    static inline bool IsHandgunAttackConfig = false;
    static inline int HandgunAttackConfig = 0;
    static inline bool IsMachineGunAttackConfig = false;
    static inline int MachineGunAttackConfig = 0;
    static inline bool IsMachineGunBulletCountConfig = false;
    static inline int MachineGunBulletCountConfig = 0;
    static inline bool IsMachineGunBulletIntervalConfig = false;
    static inline int MachineGunBulletIntervalConfig = 0;
    static inline bool IsCarSpeedConfig = false;
    static inline int CarSpeedConfig = 0;
    static inline bool IsZombieHpConfig = false;
    static inline int ZombieHpConfig = 0;
    static inline bool IsZombieSearchRangeConfig = false;
    static inline int ZombieSearchRangeConfig = 0;
    static inline bool IsZombieBornRangeConfig = false;
    static inline int ZombieBornRangeConfig = 0;
    static inline bool IsZombieStayPercentConfig = false;
    static inline int ZombieStayPercentConfig = 0;

    static inline int Coin = 0;
    static inline int EquippedWeaponID = 0;
    static inline int SelectedWeaponID = 0;
    static inline bool IsPlayedCgAnimation = false;
    static inline float AllDistance = 0;
    static inline float NowDistance = 0;
    static inline LocalDateTime LastRandomDailyMissionsTime{};
    static inline std::map<int, bool> InitGunsAnimator;
    static inline bool IsCompleteGuide = false;
    static inline bool IsCompleteUpgradeGunGuide = false;
    static inline bool IsHaveNewGun = false;
    static inline bool IsGuide = false;
    static inline bool IsCanGuideShoot = false;
    static inline bool IsCanGuideMove = false;
    static inline bool IsCanShoot = false;
    static inline int RPGBulletCount = 0;
    static inline int LastGunID = 201;
    static inline Define::SceneType SceneType = Define::SceneType::Normal;
    static inline bool IsCurrentChallengeLevelCompleted = false;

    // ---- events, raised only through their On… operation ----
    static inline Event<float> EventRefreshDistance;
    static inline Event<int> EventRefreshAttacked;
    static inline Event<int, bool, bool, int> EventChangeWeapon;
    static inline Event<WeaponReferencePtr, int> EventRefreshCurrentBulletCount;
    static inline Event<int> EventRefreshRemainingBulletCount;
    static inline Event<bool> EventRefreshShowPlayer;
    static inline Event<engine::Transform*> EventRefreshWeapon;
    static inline Event<int> EventRefreshKillTotalCount;
    static inline Event<BaseZombie*, bool> EventBeHitZombies;
    static inline Event<float, float> EventRefreshOil;
    static inline Event<bool> EventShowOilMass;
    static inline Event<> EventPointUp;
    static inline Event<bool> EventHandActive;
    static inline Event<bool> EventShoot;
    static inline Event<float, bool, float> EventJump;
    static inline Event<> EventSupplementBullet;
    static inline Event<> EventSupplementRPGBullet;
    static inline Event<bool> EventReloadComplete;
    static inline Event<int, bool> EventRefreshBuff;
    static inline Event<WeaponReferencePtr> EventShowCurrentGunShadow;
    static inline Event<int, bool> EventRefreshSelectedGun;
    static inline Event<int, bool> EventRefreshBuyGun;
    static inline Event<int> EventRefreshMission;
    static inline Event<glm::vec3> EventRPGAttackZombies;
    static inline Event<int> EventDaggerShootComplete;
    static inline Event<> EventRefreshCoin;
    static inline Event<Define::GuideType> EventShowGuide;
    static inline Event<> EventShootRPG;
    static inline Event<> EventGuideUpgradeGun;
    static inline Event<> EventCompleteGuideUpgradeGun;
    static inline Event<> EventRevive;

    static void OnRefreshDistance(float distance) { EventRefreshDistance.Raise(distance); }
    static void OnRefreshAttacked(int attack) { EventRefreshAttacked.Raise(attack); }
    static void OnChangeWeapon(int weaponID, bool isDebarkation, bool isPickUp, int weaponLevel) {
        EventChangeWeapon.Raise(weaponID, isDebarkation, isPickUp, weaponLevel);
    }
    static void OnRefreshCurrentBulletCount(WeaponReferencePtr reference, int count) {
        EventRefreshCurrentBulletCount.Raise(std::move(reference), count);
    }
    static void OnRefreshRemainingBulletCount(int count) { EventRefreshRemainingBulletCount.Raise(count); }
    static void OnRefreshShowPlayer(bool isShow) { EventRefreshShowPlayer.Raise(isShow); }
    static void OnRefreshWeapon(engine::Transform* transform) { EventRefreshWeapon.Raise(transform); }
    static void OnRefreshKillTotalCount(int killTotalCount) { EventRefreshKillTotalCount.Raise(killTotalCount); }
    static void OnBeHitZombies(BaseZombie* zombie, bool isFly) { EventBeHitZombies.Raise(zombie, isFly); }
    static void OnRefreshOil(float oil, float totalOil) { EventRefreshOil.Raise(oil, totalOil); }
    static void OnShowOilMass(bool isShow) { EventShowOilMass.Raise(isShow); }
    static void OnPointUp() { EventPointUp.Raise(); }
    static void OnHandActive(bool isActive) { EventHandActive.Raise(isActive); }
    static void OnShoot(bool isShoot) { EventShoot.Raise(isShoot); }
    static void OnJump(float speedNote, bool isJumping, float gravity) { EventJump.Raise(speedNote, isJumping, gravity); }
    static void OnSupplementBullet() { EventSupplementBullet.Raise(); }
    static void OnSupplementRPGBullet() { EventSupplementRPGBullet.Raise(); }
    static void OnReloadComplete(bool isReloadComplete) { EventReloadComplete.Raise(isReloadComplete); }
    static void OnRefreshBuff(int id, bool isShow) { EventRefreshBuff.Raise(id, isShow); }
    static void OnShowCurrentGunShadow(WeaponReferencePtr reference) { EventShowCurrentGunShadow.Raise(std::move(reference)); }
    static void OnRefreshSelectedGun(int weaponID, bool isResetRotate) { EventRefreshSelectedGun.Raise(weaponID, isResetRotate); }
    static void OnRefreshBuyGun(int weaponID, bool isFree) { EventRefreshBuyGun.Raise(weaponID, isFree); }
    static void OnRefreshMission(int mission) { EventRefreshMission.Raise(mission); }
    static void OnRPGAttackZombies(glm::vec3 position) { EventRPGAttackZombies.Raise(position); }
    static void OnDaggerShootComplete(int weaponID) { EventDaggerShootComplete.Raise(weaponID); }
    static void OnRefreshCoin() { EventRefreshCoin.Raise(); }
    static void OnShowGuide(Define::GuideType guideType) { EventShowGuide.Raise(guideType); }
    static void OnShootRPG() { EventShootRPG.Raise(); }
    static void OnGuideUpgradeGun() { EventGuideUpgradeGun.Raise(); }
    static void OnCompleteGuideUpgradeGun() { EventCompleteGuideUpgradeGun.Raise(); }
    static void OnRevive() { EventRevive.Raise(); }

    // Maps a level number onto the mission table, which repeats once the player passes its end.
    static int GetReallyLevel(int currentLevel);

    // ---- saved progress (every getter reads the store; setters write it and the mirror) ----
    static bool GetIsInitGameData();
    static void SetIsInitGameData(bool value);
    static int GetEquippedWeaponID();
    static void SetEquippedWeaponID(int weaponID);
    static int GetWeaponLevel(int levelID);  // levelID is the weapon ID
    static void SetWeaponLevel(int levelID, int level);
    static int GetCoin();
    // Adds addCoin (negative to spend) to the balance, raises EventRefreshCoin, then stores it.
    static void SetCoin(int addCoin);
    static int GetCurrentMaxLevel();
    static void SetCurrentMaxLevel(int level);
    static bool GetIsHaveNewGun();
    static void SetIsHaveNewGun(bool value);
    static bool GetIsPlayedCgAnimation();
    static void SetIsPlayedCgAnimation(bool value);
    static bool GetIsCompleteGuide();
    static void SetIsCompleteGuide(bool value);
    static bool GetIsCompleteUpgradeGunGuide();
    static void SetIsCompleteUpgradeGunGuide(bool value);
    static bool GetIsCurrentChallengeLevelCompleted();
    static void SetIsCurrentChallengeLevelCompleted(bool value);
    static bool GetIsBounsGun();
    static void SetIsBounsGun(bool value);
    static int GetWeaponFragment(int weaponID);
    static void SetWeaponFragment(int weaponID, int addCount);
    // True while the level has never been won.
    static bool GetIsFirstPassLevel(int level);
    static void SetIsFirstPassLevel(int level, bool isFirstPassLevel);
    static int GetStars(int levelID);
    static void SetStars(int levelID, int stars);
    static int GetDailyMission(int id);
    static void SetDailyMission(int id);  // one more
    static void InitDailyMission(int id);
    static bool GetIsGetDailyMissionReward(int id);
    static void SetIsGetDailyMissionReward(int id, bool value);
    static std::string GetDailyMissionIDS();
    static void SetDailyMissionIDs(const std::string& ids);
    static LocalDateTime GetLastRandomDailyMissionsTime();
    static void SetLastRandomDailyMissionsTime(const LocalDateTime& time);

    // Tuning overrides: a flag and a value per override.
    static bool GetIsPlayerConfig();
    static void SetIsPlayerConfig(bool value);
    static bool GetIsHideGameUIConfig();
    static void SetIsHideGameUIConfig(bool value);
    static bool GetIsHandgunAttackConfig();
    static void SetIsHandgunAttackConfig(bool value);
    static int GetHandgunAttackConfig();
    static void SetHandgunAttackConfig(int value);
    static bool GetIsMachineGunAttackConfig();
    static void SetIsMachineGunAttackConfig(bool value);
    static int GetMachineGunAttackConfig();
    static void SetMachineGunAttackConfig(int value);
    static bool GetIsMachineGunBulletCountConfig();
    static void SetIsMachineGunBulletCountConfig(bool value);
    static int GetMachineGunBulletCountConfig();
    static void SetMachineGunBulletCountConfig(int value);
    static bool GetIsMachineGunBulletIntervalConfig();
    static void SetIsMachineGunBulletIntervalConfig(bool value);
    static int GetMachineGunBulletIntervalConfig();
    static void SetMachineGunBulletIntervalConfig(int value);
    static bool GetIsCarSpeedConfig();
    static void SetIsCarSpeedConfig(bool value);
    static int GetCarSpeedConfig();
    static void SetCarSpeedConfig(int value);
    static bool GetIsZombieHpConfig();
    static void SetIsZombieHpConfig(bool value);
    static int GetZombieHpConfig();
    static void SetZombieHpConfig(int value);
    static bool GetIsZombieSearchRangeConfig();
    static void SetIsZombieSearchRangeConfig(bool value);
    static int GetZombieSearchRangeConfig();
    static void SetZombieSearchRangeConfig(int value);
    static bool GetIsZombieBornRangeConfig();
    static void SetIsZombieBornRangeConfig(bool value);
    static int GetZombieBornRangeConfig();
    static void SetZombieBornRangeConfig(int value);
    static bool GetIsZombieStayPercentConfig();
    static void SetIsZombieStayPercentConfig(bool value);
    static int GetZombieStayPercentConfig();
    static void SetZombieStayPercentConfig(int value);

    // Reads the twenty stored overrides into their mirrors.
    static void InitGmData();
    // The start-of-game initialisation run by the title scene.
    static void InitGameData();
    // Draws today's daily missions when 24 hours have passed since the last draw.
    static void RotateDailyMissions();

    // Where "the present local time" comes from (tests set a clock of their own).
    static inline std::function<LocalDateTime()> Now = [] { return LocalDateTime::Now(); };
    // Puts every field back to its process-start value and drops every handler (tests).
    static void ResetForTests();
};

}  // namespace game
