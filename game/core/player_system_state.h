// game/core/player_system_state.h — every run-time field of the game state with its value at
// process start, grouped by how long it lasts. PlayerSystem exposes each one under the same name;
// keeping them in one struct means a fresh state is one assignment and every default is written
// exactly once.
#pragma once

#include <map>
#include <optional>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"
#include "game/config/client_weapon.h"
#include "game/core/carried_weapons.h"
#include "game/core/define.h"
#include "game/core/local_date_time.h"

namespace game {

// Three lifetimes, in this order: what lasts for the whole process, the mirrors of what the save
// holds (read at start-up, written through PlayerSystem's setters), and what belongs to one
// battle (PlayerSystem::ResetBattle puts the part a battle starts from back).
struct PlayerSystemState {
    // ---- the process: start-up flags, settings, the run's choices ----
    bool IsBackToMainScene = false;
    bool IsFirstInitGameData = false;
    bool IsInitGameData = false;
    bool IsInitDataConfig = false;
    bool IsDebug = true;
    bool IsSoundOff = false;
    bool IsMusicOff = false;
    float Volume = 1.0f;
    int CurrentLevel = 0;
    int CurrentSpecialLevel = 0;
    int SelectedWeaponID = 0;
    std::map<int, bool> InitGunsAnimator;
    Define::SceneType SceneType = Define::SceneType::Normal;
    // A level chosen before the start-up (the command line's --level, as the stage map would):
    // it replaces the saved current level once the start-up has read the save.
    std::optional<int> LevelChoice;

    // ---- mirrors of the save ----
    int CurrentMaxLevel = 1;
    int Coin = 0;
    int EquippedWeaponID = 0;
    bool IsPlayedCgAnimation = false;
    LocalDateTime LastRandomDailyMissionsTime{};
    bool IsCompleteGuide = false;
    bool IsCompleteUpgradeGunGuide = false;
    bool IsHaveNewGun = false;
    bool IsCurrentChallengeLevelCompleted = false;
    // The weapon the main menu goes back to once the bonus gun is no longer owned.
    int LastGunID = 201;
    // Tuning overrides of the hidden test screen.
    bool IsPlayerConfig = false;
    bool IsHideGameUIConfig = false;
    bool IsHandgunAttackConfig = false;
    int HandgunAttackConfig = 0;
    bool IsMachineGunAttackConfig = false;
    int MachineGunAttackConfig = 0;
    bool IsMachineGunBulletCountConfig = false;
    int MachineGunBulletCountConfig = 0;
    bool IsMachineGunBulletIntervalConfig = false;
    int MachineGunBulletIntervalConfig = 0;
    bool IsCarSpeedConfig = false;
    int CarSpeedConfig = 0;
    bool IsZombieHpConfig = false;
    int ZombieHpConfig = 0;
    bool IsZombieSearchRangeConfig = false;
    int ZombieSearchRangeConfig = 0;
    bool IsZombieBornRangeConfig = false;
    int ZombieBornRangeConfig = 0;
    bool IsZombieStayPercentConfig = false;
    int ZombieStayPercentConfig = 0;

    // ---- one battle ----
    bool IsStartGame = false;
    bool IsGameOver = false;
    CarriedWeapons Weapons;  // in the order they were taken
    int CurrentWeaponType = 0;
    float Displacement = 0;
    engine::Ref<engine::Transform> Target;
    int KillTotalCount = 0;
    bool IsInvincible = false;
    bool IsDriveCar = false;
    bool IsCanHitZombies = false;
    float AllDistance = 0;
    float NowDistance = 0;
    bool IsGuide = false;
    bool IsCanGuideShoot = false;
    bool IsCanGuideMove = false;
    bool IsCanShoot = false;
    int RPGBulletCount = 0;
};

}  // namespace game
