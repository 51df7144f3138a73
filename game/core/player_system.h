// game/core/player_system.h — the one global state of the game: run-time flags and counters,
// the weapons carried, the object zombies chase, the named events through which gameplay
// objects and screens talk, and the accessors of the saved progress.
//
// Every member belongs to the class and lives for the whole process, across scene loads.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/store/kv_store.h"
#include "game/core/player_system_events.h"
#include "game/core/player_system_state.h"
#include "game/core/tuning_override.h"

namespace game {

class PlayerSystem final {
public:
    // No object can be made; `PlayerSystem::` is the only way in.
    PlayerSystem() = delete;

    // ---- run-time state: one struct of defaults, each field under its own name ----
    static inline PlayerSystemState state;
    static inline bool& IsBackToMainScene = state.IsBackToMainScene;
    static inline bool& IsFirstInitGameData = state.IsFirstInitGameData;
    static inline bool& IsInitGameData = state.IsInitGameData;
    static inline bool& IsInitDataConfig = state.IsInitDataConfig;
    static inline bool& IsDebug = state.IsDebug;
    static inline bool& IsSoundOff = state.IsSoundOff;
    static inline bool& IsMusicOff = state.IsMusicOff;
    static inline bool& IsStartGame = state.IsStartGame;
    static inline bool& IsGameOver = state.IsGameOver;
    static inline float& Volume = state.Volume;
    static inline int& CurrentLevel = state.CurrentLevel;
    static inline int& CurrentSpecialLevel = state.CurrentSpecialLevel;
    static inline int& CurrentMaxLevel = state.CurrentMaxLevel;
    static inline CarriedWeapons& Weapons = state.Weapons;
    static inline int& CurrentWeaponType = state.CurrentWeaponType;
    static inline float& Displacement = state.Displacement;
    static inline engine::Ref<engine::Transform>& Target = state.Target;
    // OnRefreshKillTotalCount only passes a number on and does not store it here; whoever counts a
    // kill has to update this field as well.
    static inline int& KillTotalCount = state.KillTotalCount;
    static inline bool& IsInvincible = state.IsInvincible;
    static inline bool& IsDriveCar = state.IsDriveCar;
    static inline bool& IsCanHitZombies = state.IsCanHitZombies;
    // Tuning overrides of the hidden test screen (mirrors of saved values).
    static inline bool& IsPlayerConfig = state.IsPlayerConfig;
    // The one override flag in this group without a number beside it. The other nine come in pairs
    // of a flag and a value.
    static inline bool& IsHideGameUIConfig = state.IsHideGameUIConfig;
    // Code that wants to know whether an override counts should ask OverrideApplies, not read this
    // flag: the flag can be on while the master switch is off or the value is 0.
    static inline bool& IsHandgunAttackConfig = state.IsHandgunAttackConfig;
    static inline int& HandgunAttackConfig = state.HandgunAttackConfig;
    static inline bool& IsMachineGunAttackConfig = state.IsMachineGunAttackConfig;
    static inline int& MachineGunAttackConfig = state.MachineGunAttackConfig;
    static inline bool& IsMachineGunBulletCountConfig = state.IsMachineGunBulletCountConfig;
    static inline int& MachineGunBulletCountConfig = state.MachineGunBulletCountConfig;
    static inline bool& IsMachineGunBulletIntervalConfig = state.IsMachineGunBulletIntervalConfig;
    static inline int& MachineGunBulletIntervalConfig = state.MachineGunBulletIntervalConfig;
    static inline bool& IsCarSpeedConfig = state.IsCarSpeedConfig;
    static inline int& CarSpeedConfig = state.CarSpeedConfig;
    static inline bool& IsZombieHpConfig = state.IsZombieHpConfig;
    static inline int& ZombieHpConfig = state.ZombieHpConfig;
    // Besides its own effect, this override is a condition for the stay percentage, which stops
    // applying when the search range does.
    static inline bool& IsZombieSearchRangeConfig = state.IsZombieSearchRangeConfig;
    static inline int& ZombieSearchRangeConfig = state.ZombieSearchRangeConfig;
    static inline bool& IsZombieBornRangeConfig = state.IsZombieBornRangeConfig;
    static inline int& ZombieBornRangeConfig = state.ZombieBornRangeConfig;
    static inline bool& IsZombieStayPercentConfig = state.IsZombieStayPercentConfig;
    // Unlike the other override values, 0 is a real setting here and not a sign of "unset"; only a
    // negative number is turned down.
    static inline int& ZombieStayPercentConfig = state.ZombieStayPercentConfig;
    // SetCoin adds to this field and then overwrites the saved balance with the result. Once a
    // save exists, InitGameData must therefore have loaded it before any coins are added or spent.
    static inline int& Coin = state.Coin;
    // Mirror of the saved weapon, written by SetEquippedWeaponID. Assigning to it directly changes
    // this run but not the save.
    static inline int& EquippedWeaponID = state.EquippedWeaponID;
    // Starts equal to EquippedWeaponID and then goes its own way: SetEquippedWeaponID does not
    // change it, and no accessor here saves it.
    static inline int& SelectedWeaponID = state.SelectedWeaponID;
    // Read by InitGameData only in its once-per-process part, so it must be set before the first
    // call. Positive picks a level, negative a challenge; empty or 0 leaves the saved level in
    // place.
    static inline std::optional<int>& LevelChoice = state.LevelChoice;
    static inline bool& IsPlayedCgAnimation = state.IsPlayedCgAnimation;
    static inline float& AllDistance = state.AllDistance;
    static inline float& NowDistance = state.NowDistance;
    // The time RotateDailyMissions compares with the clock. SetLastRandomDailyMissionsTime writes
    // only the save, so code that calls it has to update this field itself.
    static inline LocalDateTime& LastRandomDailyMissionsTime = state.LastRandomDailyMissionsTime;
    static inline std::map<int, bool>& InitGunsAnimator = state.InitGunsAnimator;
    // Mirror of a saved flag that also gives IsCanGuideShoot and IsCanGuideMove their starting
    // values.
    static inline bool& IsCompleteGuide = state.IsCompleteGuide;
    static inline bool& IsCompleteUpgradeGunGuide = state.IsCompleteUpgradeGunGuide;
    static inline bool& IsHaveNewGun = state.IsHaveNewGun;
    static inline bool& IsGuide = state.IsGuide;
    // Copied from IsCompleteGuide once at start-up, like IsCanGuideMove. Completing the guide
    // later does not change either of them, so the guide has to switch them on itself.
    static inline bool& IsCanGuideShoot = state.IsCanGuideShoot;
    static inline bool& IsCanGuideMove = state.IsCanGuideMove;
    static inline bool& IsCanShoot = state.IsCanShoot;
    static inline int& RPGBulletCount = state.RPGBulletCount;
    static inline int& LastGunID = state.LastGunID;
    static inline Define::SceneType& SceneType = state.SceneType;
    // Mirror of a saved flag, so a completed challenge is still known after a restart.
    static inline bool& IsCurrentChallengeLevelCompleted = state.IsCurrentChallengeLevelCompleted;

    // ---- events, raised only through their On… operation ----
    static inline PlayerSystemEvents events;
    static inline Event<float>& EventRefreshDistance = events.EventRefreshDistance;
    static inline Event<int>& EventRefreshAttacked = events.EventRefreshAttacked;
    static inline Event<int, bool, bool, int>& EventChangeWeapon = events.EventChangeWeapon;
    static inline Event<WeaponReferencePtr, int>& EventRefreshCurrentBulletCount = events.EventRefreshCurrentBulletCount;
    static inline Event<int>& EventRefreshRemainingBulletCount = events.EventRefreshRemainingBulletCount;
    static inline Event<bool>& EventRefreshShowPlayer = events.EventRefreshShowPlayer;
    static inline Event<engine::Transform*>& EventRefreshWeapon = events.EventRefreshWeapon;
    static inline Event<int>& EventRefreshKillTotalCount = events.EventRefreshKillTotalCount;
    static inline Event<BaseZombie*, bool>& EventBeHitZombies = events.EventBeHitZombies;
    static inline Event<float, float>& EventRefreshOil = events.EventRefreshOil;
    static inline Event<bool>& EventShowOilMass = events.EventShowOilMass;
    static inline Event<>& EventPointUp = events.EventPointUp;
    static inline Event<bool>& EventHandActive = events.EventHandActive;
    static inline Event<bool>& EventShoot = events.EventShoot;
    static inline Event<float, bool, float>& EventJump = events.EventJump;
    static inline Event<>& EventSupplementBullet = events.EventSupplementBullet;
    static inline Event<>& EventSupplementRPGBullet = events.EventSupplementRPGBullet;
    static inline Event<bool>& EventReloadComplete = events.EventReloadComplete;
    static inline Event<int, bool>& EventRefreshBuff = events.EventRefreshBuff;
    static inline Event<WeaponReferencePtr>& EventShowCurrentGunShadow = events.EventShowCurrentGunShadow;
    static inline Event<int, bool>& EventRefreshSelectedGun = events.EventRefreshSelectedGun;
    static inline Event<int, bool>& EventRefreshBuyGun = events.EventRefreshBuyGun;
    static inline Event<int>& EventRefreshMission = events.EventRefreshMission;
    static inline Event<glm::vec3>& EventRPGAttackZombies = events.EventRPGAttackZombies;
    static inline Event<int>& EventDaggerShootComplete = events.EventDaggerShootComplete;
    static inline Event<>& EventRefreshCoin = events.EventRefreshCoin;
    static inline Event<Define::GuideType>& EventShowGuide = events.EventShowGuide;
    static inline Event<>& EventShootRPG = events.EventShootRPG;
    static inline Event<>& EventGuideUpgradeGun = events.EventGuideUpgradeGun;
    static inline Event<>& EventCompleteGuideUpgradeGun = events.EventCompleteGuideUpgradeGun;
    static inline Event<>& EventRevive = events.EventRevive;
    static inline Event<bool>& EventBattleOver = events.EventBattleOver;
    static inline Event<int, int>& EventRefreshHp = events.EventRefreshHp;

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
    static void OnBattleOver(bool won) { EventBattleOver.Raise(won); }
    static void OnRefreshHp(int hp, int fullHp) { EventRefreshHp.Raise(hp, fullHp); }

    // The highest level a save may hold: far past any campaign, and low enough that the level
    // arithmetic (the next level, the mission it maps to) never overflows.
    static constexpr int MaxLevel = 1'000'000;
    // The highest weapon level a save may hold; the tables stop long before.
    static constexpr int MaxWeaponLevel = 1000;

    // Maps a level number onto the mission table, which repeats once the player passes its end.
    static int GetReallyLevel(int currentLevel);

    // ---- saved progress (every getter reads the store; setters write it and the mirror) ----
    // Changes that belong together are saved inside one of these, so that a game closed at any
    // moment keeps all of them or none:
    //   auto together = PlayerSystem::SaveTogether();
    //   SetCoin(-price); SetWeaponLevel(id, level + 1);
    // They commit when the outermost one closes; one opened inside another joins it.
    static engine::KeyValueStore::WriteBatch SaveTogether();
    // The same where there may be no save open (a blast in a scene shown without one): the
    // hits of one shot or blast save their mission progress in one commit.
    static std::optional<engine::KeyValueStore::WriteBatch> SaveTogetherIfOpen();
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
    // The gun equipped before the bonus gun's trial, given back after it; the default weapon
    // when none was saved.
    static int GetLastGunID();
    static void SetLastGunID(int weaponID);
    static int GetWeaponFragment(int weaponID);
    static void SetWeaponFragment(int weaponID, int addCount);
    // True while the level has never been won. Saved as "IsFistPassLevel<N>" ("First", spelled as
    // the saves have it), 1 once won.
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

    // ---- tuning overrides: a flag and a value per override, saved under the mirror's name ----
    // Whether an override replaces the tables' value now: the master switch and its own flag
    // are on and its value is above 0. The stay percentage counts from 0, and only while the
    // search-range override applies too. The flag-only "hide the HUD" needs no value.
    static bool OverrideApplies(TuningOverride which);
    // Reads the save and not the mirror, and ignores the master switch. Use OverrideApplies to
    // learn whether gameplay should follow the override.
    static bool GetOverrideFlag(TuningOverride which);
    // Changes the mirror and the save together, so the override takes effect without another
    // InitGmData, provided the master switch is on and the value qualifies.
    static void SetOverrideFlag(TuningOverride which, bool value);
    // Gives 0 for an override that has no value key, where SetOverrideValue throws
    // std::logic_error.
    static int GetOverrideValue(TuningOverride which);
    // Accepts any int. A number of 0 or below is stored too, but OverrideApplies then ignores it,
    // except for a stay percentage of 0.
    static void SetOverrideValue(TuningOverride which, int value);

    static bool GetIsPlayerConfig();
    // Switching this off suspends all overrides at once without erasing their flags or values, so
    // switching it on again brings the same set back.
    static void SetIsPlayerConfig(bool value);
    // The named accessors from here on forward to the four generic ones with a fixed
    // TuningOverride, so keys, mirrors and errors are handled in one place. This one has no value
    // accessors, as the override is a plain switch.
    static bool GetIsHideGameUIConfig() { return GetOverrideFlag(TuningOverride::HideGameUI); }
    static void SetIsHideGameUIConfig(bool value) { SetOverrideFlag(TuningOverride::HideGameUI, value); }
    static bool GetIsHandgunAttackConfig() { return GetOverrideFlag(TuningOverride::HandgunAttack); }
    static void SetIsHandgunAttackConfig(bool value) { SetOverrideFlag(TuningOverride::HandgunAttack, value); }
    static int GetHandgunAttackConfig() { return GetOverrideValue(TuningOverride::HandgunAttack); }
    // Stores the number only. The override stays inactive until its own flag and the master switch
    // are on as well.
    static void SetHandgunAttackConfig(int value) { SetOverrideValue(TuningOverride::HandgunAttack, value); }
    static bool GetIsMachineGunAttackConfig() { return GetOverrideFlag(TuningOverride::MachineGunAttack); }
    static void SetIsMachineGunAttackConfig(bool value) { SetOverrideFlag(TuningOverride::MachineGunAttack, value); }
    static int GetMachineGunAttackConfig() { return GetOverrideValue(TuningOverride::MachineGunAttack); }
    static void SetMachineGunAttackConfig(int value) { SetOverrideValue(TuningOverride::MachineGunAttack, value); }
    static bool GetIsMachineGunBulletCountConfig() { return GetOverrideFlag(TuningOverride::MachineGunBulletCount); }
    static void SetIsMachineGunBulletCountConfig(bool value) {
        SetOverrideFlag(TuningOverride::MachineGunBulletCount, value);
    }
    static int GetMachineGunBulletCountConfig() { return GetOverrideValue(TuningOverride::MachineGunBulletCount); }
    static void SetMachineGunBulletCountConfig(int value) {
        // The flag and the value of an override are saved separately, so setting one keeps the
        // other; a value typed in while the flag is off is ready when it is switched on.
        SetOverrideValue(TuningOverride::MachineGunBulletCount, value);
    }
    static bool GetIsMachineGunBulletIntervalConfig() {
        return GetOverrideFlag(TuningOverride::MachineGunBulletInterval);
    }
    static void SetIsMachineGunBulletIntervalConfig(bool value) {
        SetOverrideFlag(TuningOverride::MachineGunBulletInterval, value);
    }
    static int GetMachineGunBulletIntervalConfig() {
        return GetOverrideValue(TuningOverride::MachineGunBulletInterval);
    }
    static void SetMachineGunBulletIntervalConfig(int value) {
        SetOverrideValue(TuningOverride::MachineGunBulletInterval, value);
    }
    static bool GetIsCarSpeedConfig() { return GetOverrideFlag(TuningOverride::CarSpeed); }
    static void SetIsCarSpeedConfig(bool value) { SetOverrideFlag(TuningOverride::CarSpeed, value); }
    static int GetCarSpeedConfig() { return GetOverrideValue(TuningOverride::CarSpeed); }
    static void SetCarSpeedConfig(int value) { SetOverrideValue(TuningOverride::CarSpeed, value); }
    static bool GetIsZombieHpConfig() { return GetOverrideFlag(TuningOverride::ZombieHp); }
    static void SetIsZombieHpConfig(bool value) { SetOverrideFlag(TuningOverride::ZombieHp, value); }
    static int GetZombieHpConfig() { return GetOverrideValue(TuningOverride::ZombieHp); }
    static void SetZombieHpConfig(int value) { SetOverrideValue(TuningOverride::ZombieHp, value); }
    static bool GetIsZombieSearchRangeConfig() { return GetOverrideFlag(TuningOverride::ZombieSearchRange); }
    static void SetIsZombieSearchRangeConfig(bool value) { SetOverrideFlag(TuningOverride::ZombieSearchRange, value); }
    static int GetZombieSearchRangeConfig() { return GetOverrideValue(TuningOverride::ZombieSearchRange); }
    // A value of 0 or below also disables the stay percentage, whatever its own flag and number
    // say.
    static void SetZombieSearchRangeConfig(int value) { SetOverrideValue(TuningOverride::ZombieSearchRange, value); }
    static bool GetIsZombieBornRangeConfig() { return GetOverrideFlag(TuningOverride::ZombieBornRange); }
    static void SetIsZombieBornRangeConfig(bool value) { SetOverrideFlag(TuningOverride::ZombieBornRange, value); }
    static int GetZombieBornRangeConfig() { return GetOverrideValue(TuningOverride::ZombieBornRange); }
    static void SetZombieBornRangeConfig(int value) { SetOverrideValue(TuningOverride::ZombieBornRange, value); }
    static bool GetIsZombieStayPercentConfig() { return GetOverrideFlag(TuningOverride::ZombieStayPercent); }
    // Needs the search-range override to be active too; this flag and the master switch alone
    // change nothing.
    static void SetIsZombieStayPercentConfig(bool value) { SetOverrideFlag(TuningOverride::ZombieStayPercent, value); }
    static int GetZombieStayPercentConfig() { return GetOverrideValue(TuningOverride::ZombieStayPercent); }
    // No upper limit is applied here or in OverrideApplies, so a number above 100 is stored and
    // counts as active.
    static void SetZombieStayPercentConfig(int value) { SetOverrideValue(TuningOverride::ZombieStayPercent, value); }

    // Reads the twenty stored overrides into their mirrors.
    static void InitGmData();
    // The start-of-game initialisation run by the title scene.
    static void InitGameData();
    // Draws today's daily missions when 24 hours have passed since the last draw, and keeps
    // the mirror of the draw's time current, so a second call the same day changes nothing.
    static void RotateDailyMissions();

    // Where "the present local time" comes from (tests set a clock of their own).
    static inline std::function<LocalDateTime()> Now = [] { return LocalDateTime::Now(); };
    // The battle that begins starts from here: no weapons carried, the handgun's type, no
    // distance walked or driven, no kills, no rockets, not driving, not started, not over. The
    // battle's director calls it when a battle scene starts, and the start-up when the game does.
    static void ResetBattle();
    // Puts every field back to its process-start value and drops every handler (tests).
    static void ResetForTests();

private:
    // Reads and checks everything the first start needs, then writes the defaults it lacks.
    static void WriteFirstRunDefaults();
    // True when the saved daily missions are as a draw leaves them: distinct known IDs, as many
    // as a draw keeps.
    static bool DailyMissionIDsAreValid();
};

}  // namespace game
