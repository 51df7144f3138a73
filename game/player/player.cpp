/*
 * Runs the player's rig through a battle. OnCreated finds the scene parts, registers the guns and
 * subscribes to PlayerSystem's events; OnFirstFrame then sets health, distance and the first gun.
 * From there the physics step carries the rig forward, with the jump, the footsteps, the camera's
 * roll, the aiming and machine-gun fire, while the stick moves it sideways once per frame. The
 * camera's position is set after the updates, from where the rig has ended up. The flags in
 * PlayerSystem (guide, started, over) decide how far each step gets.
 */
#include "game/player/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/world/base_zombie.h"

namespace game {
namespace {

// The gun models under "Point", in the order they are registered.
constexpr std::string_view GunModels[] = {
    Define::Model::Handgun5, Define::Model::AssaultRifle,   Define::Model::AssaultRifle3, Define::Model::Revolver1,
    Define::Model::RPG,      Define::Model::SawnOffShotgun, Define::Model::Shotgun,       Define::Model::SMG2,
    Define::Model::SMG5,     Define::Model::Dagger1,
};

// The camera rides this far above and behind the rig.
constexpr glm::vec3 CameraOffset(0, 2.6f, -2.6f);
constexpr float FootstepTime = 0.3f;
constexpr float FinishMarkerDistance = 50;
constexpr float FinishMarkerHeight = 41;
constexpr float FinishMarkerRise = 1.0f;

}  // namespace

engine::Camera* Player::MainCamera() const { return engine::Camera::Main(GetWorld()); }

// Null when no zombie is remembered or the remembered one has been destroyed.
BaseZombie* Player::RememberedTarget() const { return zombie.Get(); }

// May return null, so callers must test it. The missing pair is remembered in
// reportedMissingLevels, and emplace succeeds just the first time, so repeated lookups of the same
// weapon and level log one error.
WeaponLevelReferencePtr Player::LevelRecord(int weaponID, int level) const {
    WeaponLevelReferencePtr record = GlobalConfig::GetWeaponLevelReference(weaponID, level);
    if (!record && reportedMissingLevels.emplace(weaponID, level).second)
        engine::Log::Error("Json/WeaponLevelReference: no row for weapon " + std::to_string(weaponID) + " at level " +
                           std::to_string(level));
    return record;
}

void Player::OnCreated() {
    engine::World& world = GetWorld();
    if (Joystick* stick = world.Find<Joystick>("Canvas/Joystick")) {
        joystick = engine::Ref<Joystick>(stick);
        // The handle is kept beside the listener, and the stick may be absent: the rig then runs
        // straight ahead without side steering.
        joystickListener = stick->OnValueChanged.AddListener(*this, [this](glm::vec2 v) { OnJoystickValueChanged(v); });
    }
    background = engine::Ref<engine::Image>(world.Find<engine::Image>("Canvas/Background"));
    blood = engine::Ref<engine::Image>(world.Find<engine::Image>("Canvas/Blood"));
    characterController = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>());
    if (engine::SceneObject* house = world.Find("FinalHouse")) {
        finalHouse = engine::Ref<engine::Transform>(&house->GetTransform());
        if (engine::SceneObject* quad = house->Find("Quad")) {
            finalPoint = engine::Ref<engine::Transform>(&quad->GetTransform());
            // Waits hidden below the ground until the player is near the end.
            finalPoint->SetLocalPosition({0, -50, 5});
            finalPoint->SetLocalScale({400, 100, 1});
        }
    }
    if (engine::SceneObject* holder = Object().Find("Point")) point = engine::Ref<engine::Transform>(&holder->GetTransform());
    // Needs `point` from the line above, and comes before Subscribe so that the event handlers
    // find the guns registered.
    SetGuns();
    // Invoke reaches these methods by name, so each string must match the one given there, such as
    // "CanShoot" in OnFirstFrame.
    BindCall("CanShoot", &Player::CanShoot);
    BindCall("RelieveInvincible", &Player::RelieveInvincible);
    BindCall("Victory", &Player::Victory);
    BindCall("Fail", &Player::Fail);
    Subscribe(true);
}

// Models absent from the rig are skipped, so an index into `guns` need not match one into
// GunModels. A Gun already on the model is reused, as a second one would answer the same requests
// twice. The weapon record may be null for a name the config lacks; such a gun is still
// registered, but gets no InitGunsAnimator entry.
void Player::SetGuns() {
    if (!point) return;
    for (std::string_view name : GunModels) {
        engine::SceneObject* model = point->Object().Find(name);
        if (!model) continue;
        Gun* gun = model->GetComponent<Gun>();
        if (!gun) gun = model->AddComponent<Gun>();
        WeaponReferencePtr reference = GlobalConfig::GetWeaponReference(name);
        if (reference) PlayerSystem::InitGunsAnimator[reference->ID] = false;
        gun->weaponReference = reference;
        guns.emplace_back(gun);
    }
}

// One list serves both directions, so an event added here is also unsubscribed. The `subscribed`
// guard makes a repeated call harmless: without it a second Subscribe(true) would attach the
// handlers again.
void Player::Subscribe(bool on) {
    if (on == subscribed) return;
    subscribed = on;
    auto hook = [this, on](auto& event, auto operation) {
        if (on)
            event.Subscribe(this, operation);
        else
            event.Unsubscribe(this, operation);
    };
    hook(PlayerSystem::EventRefreshAttacked, &Player::PlayerSystem_EventRefreshAttacked);
    hook(PlayerSystem::EventChangeWeapon, &Player::PlayerSystem_EventChangeWeapon);
    hook(PlayerSystem::EventRefreshShowPlayer, &Player::PlayerSystem_EventRefreshShowPlayer);
    hook(PlayerSystem::EventPointUp, &Player::PlayerSystem_EventPointUp);
    hook(PlayerSystem::EventHandActive, &Player::PlayerSystem_EventHandActive);
    hook(PlayerSystem::EventShoot, &Player::PlayerSystem_EventShoot);
    hook(PlayerSystem::EventShootRPG, &Player::PlayerSystem_EventShootRPG);
    hook(PlayerSystem::EventJump, &Player::PlayerSystem_EventJump);
    hook(PlayerSystem::EventSupplementBullet, &Player::PlayerSystem_EventSupplementBullet);
    hook(PlayerSystem::EventReloadComplete, &Player::PlayerSystem_EventReloadComplete);
    hook(PlayerSystem::EventRefreshBuff, &Player::PlayerSystem_EventRefreshBuff);
    hook(PlayerSystem::EventRefreshSelectedGun, &Player::PlayerSystem_EventRefreshSelectedGun);
    hook(PlayerSystem::EventRPGAttackZombies, &Player::PlayerSystem_EventRPGAttackZombies);
    hook(PlayerSystem::EventDaggerShootComplete, &Player::PlayerSystem_EventDaggerShootComplete);
    hook(PlayerSystem::EventRevive, &Player::PlayerSystem_EventRevive);
    hook(PlayerSystem::EventRefreshBuyGun, &Player::PlayerSystem_EventRefreshBuyGun);
}

void Player::OnFirstFrame() {
    // Aiming from the physics step stays off until the CanShoot call arrives one second later.
    isCanShoot = false;
    Invoke("CanShoot", 1.0f);
    isCameraFollow = true;
    if (engine::Camera* camera = MainCamera()) cameraStartRotation = camera->GetTransform().LocalRotation();
    playerReference = GlobalConfig::GetPlayerReference();
    // Health is set before it is reported below; without a player record currentHp keeps the value
    // it had.
    if (playerReference) currentHp = playerReference->Hp;
    PlayerSystem::OnRefreshHp(currentHp, FullHp());
    RefreshDistance();
    if (finalHouse) PlayerSystem::AllDistance = finalHouse->Position().z;
    InitGun();
    if (blood) blood->SetColor({1, 0, 0, 0});
    if (point) {
        point->Object().SetActive(false);
        point->Object().SetActive(true);
    }
}

// Each stop happens once, guarded by its own flag. The test is >= because a step may carry the rig
// past the exact distance. Setting IsGuide makes OnPhysicsStep return straight after this call, so
// the rig stands still until the flag is cleared, and the gun is put to Idle to match.
void Player::TutorialStops() {
    const float z = GetTransform().Position().z;
    if (!isGuideShoot && z >= Define::GuideShootDistance) {
        isGuideShoot = true;
        PlayerSystem::IsGuide = true;
        PlayerSystem::OnShowGuide(Define::GuideType::Shoot);
        if (currentGun) currentGun->SetAnimator(Define::GunState::Idle);
    }
    if (!isGuideMove && z >= Define::GuideMoveDistance) {
        isGuideMove = true;
        PlayerSystem::IsGuide = true;
        PlayerSystem::OnShowGuide(Define::GuideType::Move);
        if (currentGun) currentGun->SetAnimator(Define::GunState::Idle);
    }
}

// The order of the early returns decides what still runs. A guide freezes all but the fog; before
// the start or after the end, buff timers, a jump and changingGunTime still advance; walking,
// aiming and firing need a started battle, a following camera and health above zero.
void Player::OnPhysicsStep(float stepSeconds) {
    engine::FogSettings& fog = GetWorld().GetSystem<engine::RenderWorld>().fog;
    fog.enabled = true;
    fog.start = 5;
    fog.end = 80;

    if (!PlayerSystem::IsCompleteGuide) TutorialStops();
    if (PlayerSystem::IsGuide) return;
    RunBuffTimers(stepSeconds);
    if (isJumping) Jump();
    changingGunTime += stepSeconds;
    if (!PlayerSystem::IsStartGame || PlayerSystem::IsGameOver || !isCameraFollow) return;
    // Checked before any movement, so a dead rig does not walk on. HandleDeath is called again on
    // each step for as long as the checks above let the step through.
    if (currentHp <= 0) {
        HandleDeath();
        return;
    }
    CheckReloadAfterCar();
    // Requests the walk animation once rather than on each step, until isPlayUp is cleared.
    if (!isPlayUp) {
        isPlayUp = true;
        if (currentGun) currentGun->SetAnimator(Define::GunState::Walk);
    }
    walkTime += stepSeconds;
    if (walkTime > FootstepTime) {
        walkTime = 0;
        AudioManager::GetInstance()->SoundPlay(Define::Audio::PlayerFootstep);
    }
    // The gun bobs about its place: the offsets add up from step to step.
    radian += Define::HandPerRadian;
    // The sine's positive and negative halves cancel over a full turn, so the gun comes back to
    // about its own height instead of drifting.
    if (currentGun) {
        engine::Transform& gun = currentGun->GetTransform();
        const glm::vec3 at = gun.Position();
        gun.SetPosition({at.x, at.y + Define::HandRadius * std::sin(radian), at.z});
    }
    RollCamera(stepSeconds);
    const float moveSpeed = playerReference ? static_cast<float>(playerReference->MoveSpeed) : 0.0f;
    // MoveSpeed is a distance per physics step, not per second.
    if (characterController)
        characterController->Move({0, 0, moveSpeed});
    else
        GetTransform().Translate({0, 0, moveSpeed}, engine::Space::World);
    // Displacement and the distance are taken after the move, so both describe where the rig
    // stands now.
    PlayerSystem::Displacement = GetTransform().Position().z;
    RefreshDistance();
    // shootTime does not advance during a gun change or a reload, so that time does not count
    // towards the next shot's interval.
    if (changingGunTime < Define::ChangeGunTime || !isReloadComplete) return;
    if (isCanShoot) AimZombie(stepSeconds);
    shootTime += stepSeconds;
    // Automatic fire while isShoot is set is for machine guns alone; other weapon types do not
    // fire from this step.
    if (isShoot && weaponReference && weaponReference->WeaponType == Define::WeaponType::MachineGun &&
        shootTime >= GetAttackInterval())
        AttackZombie();
}

// Turns at a constant rate towards the target. min and max stop the angle exactly on it, which is
// what lets the equality test above end the roll: with a delta of 2, going from 0 to 5 passes 2
// and 4 and then lands on 5. The camera's pitch is kept and its yaw is set to 0.
void Player::RollCamera(float stepSeconds) {
    if (cameraCurrentOffsetAngle == cameraTargetOffsetAngle) return;
    const float delta = Define::PlayerCameraDeltaConstant * stepSeconds;
    if (cameraCurrentOffsetAngle < cameraTargetOffsetAngle)
        cameraCurrentOffsetAngle = std::min(cameraCurrentOffsetAngle + delta, cameraTargetOffsetAngle);
    else
        cameraCurrentOffsetAngle = std::max(cameraCurrentOffsetAngle - delta, cameraTargetOffsetAngle);
    if (engine::Camera* camera = MainCamera()) {
        engine::Transform& t = camera->GetTransform();
        t.SetLocalEulerAngles({t.LocalEulerAngles().x, 0, cameraCurrentOffsetAngle});
    }
}

// Placed after the updates so that the camera uses the rig's final position for the frame and does
// not trail behind its side steps. Once health is gone the camera stays where it was.
void Player::OnAfterUpdate() {
    if (!isCameraFollow || currentHp <= 0) return;
    if (engine::Camera* camera = MainCamera()) camera->GetTransform().SetPosition(GetTransform().Position() + CameraOffset);
}

// Uses the frame's delta time because the stick reports once per frame, unlike the forward move.
// Only v.x counts. The result is held within OffsetRange on both sides: with a range of 3, an x of
// 3.4 becomes 3. Without a player record the range is 0, which holds the rig at x 0.
void Player::OnJoystickValueChanged(glm::vec2 v) {
    if (!PlayerSystem::IsStartGame || !PlayerSystem::IsCanGuideMove || PlayerSystem::IsGameOver ||
        PlayerSystem::IsDriveCar || currentHp <= 0 || glm::length(v) == 0)
        return;
    const float coefficient = playerReference ? static_cast<float>(playerReference->OffsetCoefficient) : 0.0f;
    const float range = playerReference ? static_cast<float>(playerReference->OffsetRange) : 0.0f;
    const glm::vec3 move(v.x * coefficient * GetWorld().DeltaTime(), 0, 0);
    if (characterController)
        characterController->Move(move);
    else
        GetTransform().Translate(move, engine::Space::World);
    engine::Transform& t = GetTransform();
    const float x = t.Position().x;
    // The clamp also puts the rig back on the road, in the middle of a jump too.
    if (x >= range)
        t.SetPosition({range, 0, t.Position().z});
    else if (x <= -range)
        t.SetPosition({-range, 0, t.Position().z});
    // Sets just the target; RollCamera turns the camera towards it over the following steps. The
    // clamp caps the tilt however strong the push is.
    cameraTargetOffsetAngle = std::clamp(v.x * Define::PlayerCameraDirectionConstant,
                                         -Define::MaxPlayerCameraDeflexionAngle, Define::MaxPlayerCameraDeflexionAngle);
}

void Player::PlayerSystem_EventPointUp() {
    // A centred stick is ignored by OnJoystickValueChanged, so it is the release that brings the
    // camera level again.
    if (PlayerSystem::IsStartGame && !PlayerSystem::IsGameOver) cameraTargetOffsetAngle = 0;
}

// speedNote keeps the take-off speed, since jumpSpeed is used up by gravity and is restored from
// it on landing.
void Player::PlayerSystem_EventJump(float speedNoteValue, bool isJumpingValue, float gravityValue) {
    speedNote = speedNoteValue;
    isJumping = isJumpingValue;
    gravity = gravityValue;
    jumpSpeed = speedNote;
}

// Moves first, then slows. With a speed of 5, gravity 10 and a step of 0.02, the first step rises
// 0.1 and leaves a speed of 4.8; the rig is back on the ground after about 51 steps. The landing
// test also asks for a falling speed, so a rise is not taken for a landing, and y is set to
// exactly 0 because the last step may overshoot.
void Player::Jump() {
    const float d = GetWorld().GetClock().fixedDeltaTime;
    engine::Transform& t = GetTransform();
    t.Translate({0, jumpSpeed * d, 0}, engine::Space::World);
    jumpSpeed -= gravity * d;
    if (jumpSpeed < 0 && t.Position().y <= 0) {
        t.SetPositionY(0);
        isJumping = false;
        jumpSpeed = speedNote;
    }
}

// With the house at z 500 and the rig at 460 the distance is 40, within FinishMarkerDistance, so
// the marker rises. The distance is reported before victory is started, so listeners get the final
// value, which may be below zero. Without a house there is neither a report nor a victory from
// here.
void Player::RefreshDistance() {
    if (!finalHouse) return;
    const float distance = finalHouse->Position().z - GetTransform().Position().z;
    // Started anew on every such step, so the marker keeps rising until it stands.
    if (distance <= FinishMarkerDistance && finalPoint)
        engine::tween::LocalMoveY(*finalPoint, FinishMarkerHeight, FinishMarkerRise).SetOwner(*this);
    PlayerSystem::OnRefreshDistance(distance);
    if (distance <= 0) StartVictory();
}

// The weapon refresh goes out after the rig is active again, and not at all when it is hidden.
void Player::PlayerSystem_EventRefreshShowPlayer(bool isShow) {
    Object().SetActive(isShow);
    if (isShow) PlayerSystem::OnRefreshWeapon(&GetTransform());
}

void Player::PlayerSystem_EventHandActive(bool isActive) {
    // Hides or shows the gun holder with the models below it, while the rig itself stays active
    // and keeps moving.
    if (point) point->Object().SetActive(isActive);
}

}  // namespace game
