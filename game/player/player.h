// game/player/player.h — the player's rig: the first-person body that walks the road of a
// battle. Its behaviour spans four files: player.cpp (set-up, the physics step, steering,
// jumps, the camera, the distance report), player_targeting.cpp (aim, hits, kills, the
// rocket blast, buffs), player_weapons.cpp (weapons carried, changes, firing, ammunition,
// reloads, recoil) and player_life.cpp (bites, death, revive, arrival, clean-up).
//
// The battle director makes it from "Prefabs/Models/Player" and adds this component; it needs
// "Canvas/Joystick", "Canvas/Background", "Canvas/Blood", "FinalHouse" with "Quad", the main
// camera, and the gun models under its child "Point". Zombies read GetCurrentHp before they bite.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"
#include "game/config/buff_reference.h"
#include "game/config/player_reference.h"
#include "game/config/weapon_level_reference.h"
#include "game/config/weapon_reference.h"
#include "game/core/define.h"
#include "game/player/gun.h"
#include "game/player/joystick.h"

namespace engine {
class Camera;
}

namespace game {

class BaseZombie;
struct ClientWeapon;

class Player : public engine::Component {
public:
    int GetCurrentHp() const { return currentHp; }
    // The hit points the rig starts a battle with (the player table's).
    int FullHp() const;
    // Where a scene without a battle (a test, the zombie yard) sets the hit points.
    void SetCurrentHp(int hp) { currentHp = hp; }

    void OnJoystickValueChanged(glm::vec2 v);
    void RefreshDistance();
    void Jump();

    // Targeting and hits.
    void AimZombie(float stepSeconds);
    float GetAimInterval() const;
    // The weapon's interval in milliseconds, the test screen's for the guns it covers; 0 for
    // the car and anything else.
    int IntervalMilliseconds() const;
    void AttackZombie();
    void AttackZombies();
    void DaggerAttackZombie();
    void RPGAttackZombie();

    // Weapons.
    void InitGun();
    void ShowGun(int id);
    void AddWeapon(bool isPickUp, int weaponLevel);
    void CanShoot();
    float GetAttackInterval() const;
    void PlayShootAnimator();
    // The rig fires the gun in hand once (the shot itself; not the fire area Shoot, the muzzle
    // effect ShootEffect::Shoot nor the press event EventShoot).
    void Shoot();
    void ChangeToDagger();

    // Life cycle, reached by name.
    void RelieveInvincible();
    void Victory();
    void Fail();

    // Read-only views for the HUD, the summary and tests.
    Gun* CurrentGun() const { return currentGun.Get(); }
    const WeaponReferencePtr& CurrentWeapon() const { return weaponReference; }
    BaseZombie* RememberedTarget() const;
    bool IsReloadComplete() const { return isReloadComplete; }
    bool IsShooting() const { return isShoot; }
    bool IsBonusAttack() const { return isBonusAttack; }
    bool IsHeadShotProbability() const { return isHeadShotProbability; }
    bool IsJumping() const { return isJumping; }
    int Shots() const { return shots; }

    // Template field: "currentHp" (scenes that place a rig by hand).
    int currentHp = 0;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnPhysicsStep(float stepSeconds) override;
    void OnAfterUpdate() override;
    void OnDestroyed() override;

private:
    // ---- handlers, subscribed in this order when created ----
    void PlayerSystem_EventRefreshAttacked(int attack);
    void PlayerSystem_EventChangeWeapon(int weaponID, bool isDebarkation, bool isPickUp, int weaponLevel);
    void PlayerSystem_EventRefreshShowPlayer(bool isShow);
    void PlayerSystem_EventPointUp();
    void PlayerSystem_EventHandActive(bool isActive);
    void PlayerSystem_EventShoot(bool isShootPressed);
    void PlayerSystem_EventShootRPG();
    void PlayerSystem_EventJump(float speedNoteValue, bool isJumpingValue, float gravityValue);
    void PlayerSystem_EventSupplementBullet();
    void PlayerSystem_EventReloadComplete(bool isReloadCompleteValue);
    void PlayerSystem_EventRefreshBuff(int id, bool isShow);
    void PlayerSystem_EventRefreshSelectedGun(int weaponID, bool isResetRotate);
    void PlayerSystem_EventRPGAttackZombies(glm::vec3 position);
    void PlayerSystem_EventDaggerShootComplete(int weaponID);
    void PlayerSystem_EventRevive();
    void PlayerSystem_EventRefreshBuyGun(int weaponID, bool isFree);
    void Subscribe(bool on);

    // ---- pieces of the physics step ----
    void RunBuffTimers(float stepSeconds);
    void TutorialStops();
    void RollCamera(float stepSeconds);
    void CheckReloadAfterCar();
    // After a weapon change or a revive: ready to fire the gun in hand unless its magazine is
    // empty; then it is reloaded (at once when `reloadNow`) or, with no reserve, stays put away.
    void ReadyWeaponInHand(bool reloadNow);
    void HandleDeath();
    void StartVictory();
    void SetGuns();

    // ---- targeting helpers ----
    bool Qualifies(const BaseZombie& zombie, double reach) const;
    double ReachAt(int level) const;
    int Damage(const WeaponLevelReference* level) const;
    // The remembered target is given up once it is dead, whatever killed it (a rocket, the car,
    // the shotgun), or once it is under the road: a corpse is neither shot nor counted again.
    void ForgetLostTarget();
    void FindNearestTarget(double reach);
    void KillRecoilRecovery();
    void LaunchRocket(const glm::vec3& offset);
    ClientWeapon* EntryInHand();
    void PlayShotSound();
    void MakeTracer();

    engine::Camera* MainCamera() const;
    // The level record of a weapon; a missing one is an error in the log naming the weapon and
    // the level (said once for each), and the rig goes on with no damage, reach or bullets.
    WeaponLevelReferencePtr LevelRecord(int weaponID, int level) const;

    // ---- player.cpp: the rig on the road (movement, camera, tutorial, set-up) ----
    engine::Ref<Joystick> joystick;
    engine::UiListenerId joystickListener;
    engine::Ref<engine::CharacterController> characterController;
    std::vector<engine::Ref<Gun>> guns;
    engine::Ref<engine::Transform> finalHouse;
    engine::Ref<engine::Transform> finalPoint;
    engine::Ref<engine::Image> background;
    PlayerReferencePtr playerReference;
    bool isCameraFollow = false;
    float radian = 0;
    bool isPlayUp = false;
    float cameraTargetOffsetAngle = 0;
    float cameraCurrentOffsetAngle = 0;
    float speedNote = 0;
    float jumpSpeed = 0;
    float gravity = 0;
    bool isJumping = false;
    float walkTime = 0;
    bool isGuideMove = false, isGuideShoot = false;
    bool subscribed = false;

    // ---- player_life.cpp: bites, death, revive, victory ----
    engine::Ref<engine::Image> blood;
    bool isPlaySettlement = false;
    // The main camera's local rotation when the battle began; a revive brings it back.
    glm::quat cameraStartRotation{1, 0, 0, 0};

    // ---- player_weapons.cpp: the gun in hand, firing, reloading, changing guns ----
    engine::Ref<Gun> currentGun;
    engine::Ref<engine::Transform> point;  // the hands and guns; aimed by player_targeting.cpp
    WeaponReferencePtr weaponReference;
    float shootTime = Define::MaxNum;
    bool isCanShoot = false;
    float changingGunTime = 0;
    bool isShoot = false;
    bool isReloadComplete = true;
    bool isPlayReloadAnimator = false;
    bool isDebarkation = false;
    engine::Tween handgunRotate, handgunRise, handgunRotateRecover, handgunRiseRecover, machineGunRotate,
        machineGunRotateRecover;
    int shots = 0;  // shots fired in this battle (the run summary's)

    // ---- player_targeting.cpp: aiming, damage, buffs ----
    float aimTime = Define::MaxNum;
    engine::Ref<BaseZombie> zombie;
    engine::Tween pointRotate, pointScale, pointRotateRecover;
    float bonusAttackTime = 0, headShotProbabilityTime = 0;
    BuffReferencePtr bonusAttackReference, headShotProbabilityReference;
    bool isBonusAttack = false, isHeadShotProbability = false;
    mutable std::set<std::pair<int, int>> reportedMissingLevels;
};

}  // namespace game
