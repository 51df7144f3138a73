// game/core/define.h — the game's fixed numbers and names. The configuration tables and the
// saved progress store these identifiers as plain integers and strings, so every value here is
// part of a data format: change none of them.
#pragma once

#include <string_view>

namespace game {

struct Define final {
    Define() = delete;

    static constexpr int INVALID = -1;
    // Start value of nearest-so-far searches and of timers that must fire on their first check.
    static constexpr int MaxNum = 99999;
    static constexpr float Excursion = 0.3f;
    // Largest sideways offset from the road's centre line (the car).
    static constexpr float MaxMoveDistance = 10.0f;
    static constexpr float CarDirectionSpeed = 8.0f;
    static constexpr float HandPerRadian = 0.3f;
    static constexpr float HandRadius = 0.008f;
    // Seconds after a weapon change before firing is allowed.
    static constexpr float ChangeGunTime = 1.0f;
    static constexpr float CopterPerRadian = 0.03f;
    static constexpr float CopterRadius = 0.2f;
    static constexpr float PropellerSpeed = 1000.0f;
    // Walking speed of a patrolling zombie, units per second.
    static constexpr float PatrolSpeed = 2.0f;
    static constexpr float DeathShakeCameraAngle = 10.0f;
    static constexpr float DeathBloodShowTime = 1.0f;
    static constexpr float SharkCameraTime = 0.22f;
    static constexpr float FallDownTime = 0.5f;
    static constexpr float BlackTime = 1.0f;
    static constexpr float VictoryTime = 1.0f;
    static constexpr float FailTime = 0.1f;
    static constexpr float PlayerCameraDirectionConstant = -9.0f;
    static constexpr float CarCameraDirectionConstant = -9.0f;
    static constexpr float CarDirectionConstant = 8.0f;
    static constexpr float PlayerCameraDeltaConstant = 35.0f;
    static constexpr float CarCameraDeltaConstant = 35.0f;
    static constexpr float CarDeltaConstant = 25.0f;
    static constexpr float MaxPlayerCameraDeflexionAngle = 15.0f;
    static constexpr float MaxCarCameraDeflexionAngle = 15.0f;
    static constexpr float MaxCarDeflexionAngle = 15.0f;
    // Blast radius of an exploding car ("Distance", spelled as the game has always had it).
    static constexpr float BombMaxDisance = 30.0f;
    // Blast radius of a rocket.
    static constexpr float RPGBombMaxDisance = 20.0f;
    static constexpr float WeaponRadius = 0.3f;
    static constexpr float PointRotateTime = 0.15f;
    static constexpr float PointScaleTime = 0.15f;
    static constexpr float HandgunRotateTime = 0.05f;
    static constexpr float HandgunRiseTime = 0.05f;
    static constexpr float HandgunRotateRecoverTime = 0.05f;
    static constexpr float HandgunRiseRecoverTime = 0.05f;
    static constexpr float MachineGunRotateTime = 0.1f;
    static constexpr float MachineGunRotateRecoverTime = 0.1f;
    // A fraction of the stand-up clip's length, not seconds.
    static constexpr float ZombieStandUpCompleteTime = 0.1f;
    static constexpr float RPGProjectileTime = 0.4f;
    static constexpr float StandByPercent = 20.0f;
    // Forward positions on the road at which the first battle's tutorial hints appear.
    static constexpr float GuideShootDistance = 15.0f;
    static constexpr float GuideMoveDistance = 30.0f;
    // The bonus gun offered on the main menu at every BounsGunStageNum-th level.
    static constexpr int BounsGunID = 208;
    static constexpr int BounsGunStageNum = 5;
    static constexpr float GuideOperateTime = 0.5f;
    // How far ahead of the player a running zombie aims.
    static constexpr float PlayerAhead = 8.0f;

    // WeaponReference.WeaponType; PlayerSystem::CurrentWeaponType.
    struct WeaponType {
        static constexpr int Handgun = 1;
        static constexpr int MachineGun = 2;
        static constexpr int Car = 3;
        static constexpr int ShotGun = 4;
        static constexpr int RPG = 5;
        static constexpr int Dagger = 6;
    };

    // Zombie clips that get end-of-animation callbacks.
    struct ZombieAnimator {
        static constexpr std::string_view Zombie1StandUp = "Zombie1StandUp";
        static constexpr std::string_view Zombie2StandUp = "Zombie2StandUp";
        static constexpr std::string_view Zombie3StandUp = "Zombie3StandUp";
        static constexpr std::string_view Zombie1Hit = "Zombie1Hit";
        static constexpr std::string_view Zombie2Hit = "Zombie2Hit";
        static constexpr std::string_view Zombie3Hit = "Zombie3Hit";
    };

    // ZombieReference.Model: the zombie kind and its pool.
    struct ZombieModel {
        static constexpr std::string_view Zombie1 = "Zombie1";
        static constexpr std::string_view Zombie2 = "Zombie2";
        static constexpr std::string_view Zombie3 = "Zombie3";
    };

    enum class ZombieState : int {
        None = 0,
        Idle0 = 1,
        Idle1 = 2,
        Idle2 = 3,
        Idle3 = 4,
        StandUp = 5,
        Walk = 6,
        Run0 = 7,
        Run1 = 8,
        Attack = 9,
        Hit = 10,
        Death0 = 11,
        Death1 = 12,
        Death2 = 13,
    };

    // How a zombie waits before it notices the player.
    struct ZombieIdleState {
        static constexpr int None = 0;
        static constexpr int Patrol = 1;
        static constexpr int Idle0 = 2;
        static constexpr int Idle1 = 3;
        static constexpr int Idle2 = 4;
        static constexpr int Idle3 = 5;
    };

    // The gun model's animation request.
    enum class GunState : int {
        Up = 0,
        Shoot = 1,
        Down = 2,
        Walk = 3,
        Idle = 4,
        Jump = 5,
        Reload = 6,
    };

    // Clip names under "Audios/".
    struct Audio {
        static constexpr std::string_view Handgun = "Handgun";
        static constexpr std::string_view MachineGun = "MachineGun";
        static constexpr std::string_view Shotgun = "Shotgun";
        static constexpr std::string_view ZombieDeath = "ZombieDeath";
        static constexpr std::string_view PlayerFootstep = "PlayerFootstep";
        static constexpr std::string_view DriveCar = "DriveCar";
        static constexpr std::string_view CarStarted = "CarStarted";
        static constexpr std::string_view Revolver1 = "Revolver1";
        static constexpr std::string_view AssaultRifle = "AssaultRifle";
        static constexpr std::string_view RPG = "RPG";
        static constexpr std::string_view CarHit = "CarHit";
        static constexpr std::string_view Bomb = "Bomb";
        static constexpr std::string_view BulletSupply = "BulletSupply";
        static constexpr std::string_view Buff = "Buff";
        static constexpr std::string_view ZombieBite = "ZombieBite";
        static constexpr std::string_view ZombieTear = "ZombieTear";
        // The player's heart below a quarter of full health (looped).
        static constexpr std::string_view Heartbeat = "Heartbeat";
        static constexpr std::string_view AssaultRifleReload = "AssaultRifleReload";
        static constexpr std::string_view AssaultRifle3Reload = "AssaultRifle3Reload";
        static constexpr std::string_view HandgunReload = "HandgunReload";
        static constexpr std::string_view Revolver1Reload = "Revolver1Reload";
        static constexpr std::string_view SawnOffShotgunReload = "SawnOffShotgunReload";
        static constexpr std::string_view SMG2Reload = "SMG2Reload";
        static constexpr std::string_view SMG5Reload = "SMG5Reload";
        static constexpr std::string_view RPGReload = "RPGReload";
        static constexpr std::string_view ShotgunOpen = "ShotgunOpen";
        static constexpr std::string_view ShotgunInsert = "ShotgunInsert";
        static constexpr std::string_view ShotgunClose = "ShotgunClose";
        static constexpr std::string_view Dagger = "Dagger";
        static constexpr std::string_view DaggerShow = "DaggerShow";
    };

    // Gun model names: WeaponReference.Model and the gun objects on the player's rig.
    struct Model {
        static constexpr std::string_view Handgun5 = "Handgun5";
        static constexpr std::string_view SMG2 = "SMG2";
        static constexpr std::string_view Revolver1 = "Revolver1";
        static constexpr std::string_view SawnOffShotgun = "SawnOffShotgun";
        static constexpr std::string_view AssaultRifle = "AssaultRifle";
        static constexpr std::string_view Shotgun = "Shotgun";
        static constexpr std::string_view SMG5 = "SMG5";
        static constexpr std::string_view AssaultRifle3 = "AssaultRifle3";
        static constexpr std::string_view RPG = "RPG";
        static constexpr std::string_view Dagger1 = "Dagger1";
    };

    // Battle scenes have no constant: they are named by their level number.
    struct Scene {
        static constexpr std::string_view Main = "Main";
    };

    // Normal is 0, so a fresh state is a normal level.
    enum class SceneType : int {
        Normal = 0,
        Special = 1,
    };

    // Physics layers: pickups, obstacles and the car react only to Player; zombies to Car.
    struct Layer {
        static constexpr int Player = 8;
        static constexpr int Car = 9;
    };

    // BuffReference.BuffType, and the buff IDs carried by EventRefreshBuff.
    struct BuffType {
        static constexpr int BounsAttack = 1;  // the double-damage buff; "Bonus", spelled as the tables have it
        static constexpr int HeadshotProbability = 2;
    };

    // Daily missions and their saved progress counters.
    struct DailyMissionID {
        static constexpr int PickUpBulletsTimes = 1;
        static constexpr int AttackZombiesTimes = 2;
        static constexpr int DriveCarTimes = 3;
        static constexpr int AcrossObstacleTimes = 4;
        static constexpr int PassStageTimes = 5;
        static constexpr int PickUpDropBoxTimes = 6;
    };

    // Carried with every hit on a zombie: every type but Normal kills outright.
    struct HeadShotType {
        static constexpr int Normal = 1;
        static constexpr int HeadShot = 2;
        static constexpr int Car = 3;
        static constexpr int Bomb = 4;
        static constexpr int Dagger = 5;
    };

    enum class GuideType : int {
        Shoot = 0,
        Move = 1,
    };

    // ZombieReference.ZombieType: a zombie of the road, or the tutorial's.
    struct ZombieType {
        static constexpr int Normal = 1;
        static constexpr int Guide = 2;
    };

    enum class ShootType : int {
        Shoot1 = 0,
        Shoot2 = 1,
    };

    // ZombieReference.SpeedType.
    struct SpeedType {
        static constexpr int Idle = 0;
        static constexpr int Normal = 1;
        static constexpr int Fast = 2;
    };
};

}  // namespace game
