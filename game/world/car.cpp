/*
 * Takes a car through its stages: parked, entered while the camera glides over, driven, then
 * rolling on empty until it blows up. OnTriggerEntered leads to GetIn, whose camera tween sets
 * isCameraFollow when it completes; from then on the stick sets the angles while Drive advances
 * the car and burns oil. GetOut picks the player's next weapon and sets isBomb, which makes
 * OnFrame call Roll instead, ending in Explode and the car's deactivation. Progress along z lives
 * in PlayerSystem::Displacement during the drive and in debarkationPosition afterwards.
 */
#include "game/world/car.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/player_system.h"
#include "game/player/joystick.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

constexpr const char* BombTemplate = "Prefabs/Effects/Bomb";

// Moves `current` towards `target` by at most `step`; true when they differed.
bool Approach(float& current, float target, float step) {
    if (current == target) return false;
    // The min and max prevent overshoot: from 3 towards 5 with a step of 4 the result is exactly
    // 5, so the next call finds both equal and returns false.
    current = current < target ? std::min(current + step, target) : std::max(current - step, target);
    return true;
}

}  // namespace

engine::Camera* Car::MainCamera() const { return engine::Camera::Main(GetWorld()); }

// A configured speed of at least 1 wins over the weapon's own when both config flags are set.
// Otherwise the speed comes from weaponReference, which GetIn fills; without it the result is 0.
float Car::Speed() const {
    if (PlayerSystem::IsPlayerConfig && PlayerSystem::IsCarSpeedConfig && PlayerSystem::CarSpeedConfig >= 1)
        return static_cast<float>(PlayerSystem::CarSpeedConfig);
    return weaponReference ? static_cast<float>(weaponReference->MoveSpeed) : 0.0f;
}

void Car::OnCreated() {
    engine::World& world = GetWorld();
    // The scene objects looked up here are optional, and their users test for them. Without
    // "FinalHouse", for example, Drive reports no distance and does not end the battle.
    if (Joystick* stick = world.Find<Joystick>("Canvas/Joystick")) {
        joystick = engine::Ref<Joystick>(stick);
        stick->OnValueChanged.AddListener(*this, [this](glm::vec2 v) { OnJoystickValueChanged(v); });
    }
    characterController = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>());
    if (engine::SceneObject* house = world.Find("FinalHouse")) finalHouse = engine::Ref<engine::Transform>(&house->GetTransform());
    if (engine::SceneObject* exhaust = Object().Find("Smoke Particles"))
        smoke = engine::Ref<engine::ParticleSystem>(exhaust->GetComponent<engine::ParticleSystem>());
    // OnDestroyed takes these back with the same object and method pairs; a subscription added
    // here needs its counterpart there.
    PlayerSystem::EventBeHitZombies.Subscribe(this, &Car::PlayerSystem_EventBeHitZombies);
    PlayerSystem::EventPointUp.Subscribe(this, &Car::PlayerSystem_EventPointUp);
}

void Car::OnDestroyed() {
    PlayerSystem::EventBeHitZombies.Unsubscribe(this, &Car::PlayerSystem_EventBeHitZombies);
    PlayerSystem::EventPointUp.Unsubscribe(this, &Car::PlayerSystem_EventPointUp);
}

void Car::OnFirstFrame() {
    // These flags belong to PlayerSystem rather than to this car. A drive that ended at the house
    // leaves both set, so they are cleared before a new one.
    PlayerSystem::IsDriveCar = false;
    PlayerSystem::IsCanHitZombies = false;
    isCameraFollow = false;
    // Acts on the sound started last, whatever its name.
    AudioManager::GetInstance()->SoundPause(Define::Audio::DriveCar);
}

// ---- getting in ----

void Car::OnTriggerEntered(engine::Collider& other) {
    // The isBomb test keeps the player from getting back into a car that is rolling towards its
    // explosion.
    if (other.Object().Layer() != Define::Layer::Player || isBomb) return;
    GetIn();
}

void Car::GetIn() {
    engine::Transform& t = GetTransform();
    // Drive writes Displacement into the car's z, so it has to start from where the car stands, or
    // the first driven frame would make the car jump.
    PlayerSystem::Displacement = t.Position().z;
    weaponReference = GlobalConfig::GetWeaponReference(WeaponID);
    if (weaponReference && weaponReference->WeaponType == Define::WeaponType::Car) {
        auto carried = PlayerSystem::Weapons.find(WeaponID);
        if (carried == PlayerSystem::Weapons.end()) {
            ClientWeapon entry;
            entry.CurrentBulletCount = weaponReference->BulletCount;
            entry.OilMass = static_cast<float>(weaponReference->OilMass);
            entry.Reference = weaponReference;
            PlayerSystem::Weapons[WeaponID] = entry;
        } else {
            PlayerSystem::CurrentWeaponType = Define::WeaponType::Car;
            // A car already among the weapons gets a full tank again; GetOut left its OilMass at
            // 0.
            carried->second.OilMass = static_cast<float>(weaponReference->OilMass);
        }
        PlayerSystem::IsDriveCar = true;
        PlayerSystem::IsCanHitZombies = true;
        AudioManager* audio = AudioManager::GetInstance();
        audio->SoundPlay(Define::Audio::CarStarted);
        audio->SoundPlay(Define::Audio::DriveCar);
        if (engine::ParticleSystem* exhaust = smoke.Get()) exhaust->Play();
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Drive");
    } else {
        engine::Log::Error("Car: weapon " + std::to_string(WeaponID) + " is no car in Json/WeaponReference; the car stays parked");
    }
    PlayerSystem::OnRefreshShowPlayer(false);
    PlayerSystem::OnRefreshWeapon(&t);
    PlayerSystem::OnShowOilMass(true);
    PlayerSystem::IsInvincible = true;
    PlayerSystem::Target = engine::Ref<engine::Transform>(&t);
    if (engine::Camera* camera = MainCamera()) {
        const glm::vec3 at = t.Position();
        // The glide aims at the same height and distance behind the car that OnAfterUpdate keeps
        // later. Steering and driving wait for isCameraFollow, so the car stands still until the
        // camera has arrived.
        engine::tween::LocalMove(camera->GetTransform(), {at.x, at.y + CameraHeight, PlayerSystem::Displacement - CameraBehind},
                                 CameraGlideTime)
            .SetOwner(*this)
            .OnComplete([this] {
                isCameraFollow = true;
                PlayerSystem::OnHandActive(false);
            });
    }
    PlayerSystem::SetDailyMission(Define::DailyMissionID::DriveCarTimes);
}

// ---- steering ----

bool Car::CanSteer() const {
    // isCameraFollow is false both during the camera's glide and after GetOut, so the stick has no
    // effect in either stage.
    return PlayerSystem::IsStartGame && !PlayerSystem::IsGameOver && PlayerSystem::IsDriveCar && isCameraFollow;
}

void Car::OnJoystickValueChanged(glm::vec2 v) {
    // A centred stick is ignored here; straightening up is started by PlayerSystem_EventPointUp,
    // which sets the target angles to 0.
    if (!CanSteer() || (v.x == 0 && v.y == 0)) return;
    engine::Transform& t = GetTransform();
    const glm::vec3 move(v.x * Define::CarDirectionSpeed * GetWorld().DeltaTime(), 0, 0);
    if (engine::CharacterController* controller = characterController.Get())
        controller->Move(move);
    else
        t.Translate(move, engine::Space::World);
    if (engine::Camera* camera = MainCamera()) {
        engine::Transform& c = camera->GetTransform();
        c.SetLocalEulerAngles({c.LocalEulerAngles().x, 0, v.x * Define::CarCameraDirectionConstant});
    }
    t.SetLocalEulerAngles({0, v.x * Define::CarDirectionConstant, 0});
    // Read after the move, so the edge checks below correct this very step; within the limits the
    // position stays as moved.
    const glm::vec3 at = t.Position();
    if (at.x >= Define::MaxMoveDistance) t.SetPosition({Define::MaxMoveDistance, RoadHeight, at.z});
    if (at.x <= -Define::MaxMoveDistance) t.SetPosition({-Define::MaxMoveDistance, RoadHeight, at.z});
    cameraTargetOffsetAngle = std::clamp(v.x * Define::CarCameraDirectionConstant, -Define::MaxCarCameraDeflexionAngle,
                                         Define::MaxCarCameraDeflexionAngle);
    carTargetOffsetAngle = std::clamp(v.x * Define::CarDirectionConstant, -Define::MaxCarDeflexionAngle,
                                      Define::MaxCarDeflexionAngle);
    // The roll and the yaw follow the stick at once; the frame's easing then holds them there
    // and, once the finger is lifted, brings them back from where they are.
    cameraCurrentOffsetAngle = cameraTargetOffsetAngle;
    carCurrentOffsetAngle = carTargetOffsetAngle;
}

void Car::PlayerSystem_EventPointUp() {
    if (!CanSteer()) return;
    cameraTargetOffsetAngle = 0;
    carTargetOffsetAngle = 0;
}

// ---- every frame ----

void Car::OnFrame(float deltaSeconds) {
    // Game over freezes an empty car as well: it neither rolls further nor explodes.
    if (PlayerSystem::IsGameOver) return;
    if (isBomb) {
        Roll(deltaSeconds);
        return;
    }
    if (PlayerSystem::IsDriveCar && isCameraFollow) Drive(deltaSeconds);
}

void Car::Drive(float deltaSeconds) {
    engine::Transform& t = GetTransform();
    // While the stick is held, the current angle already equals its target, so Approach returns
    // false and the camera is left alone. After the finger lifts, the target is 0 and each frame
    // moves the roll towards it by at most this step.
    if (Approach(cameraCurrentOffsetAngle, cameraTargetOffsetAngle, Define::CarCameraDeltaConstant * deltaSeconds))
        if (engine::Camera* camera = MainCamera()) {
            engine::Transform& c = camera->GetTransform();
            c.SetLocalEulerAngles({c.LocalEulerAngles().x, 0, cameraCurrentOffsetAngle});
        }
    Approach(carCurrentOffsetAngle, carTargetOffsetAngle, Define::CarDeltaConstant * deltaSeconds);
    t.SetLocalEulerAngles({0, carCurrentOffsetAngle, 0});
    // Displacement is the source of the car's z, not the transform: at speed 20, a frame of 0.05 s
    // adds 1. The next line keeps only x from the transform, so any height or z change from the
    // controller's move is overwritten.
    PlayerSystem::Displacement += deltaSeconds * Speed();
    t.SetPosition({t.Position().x, RoadHeight, PlayerSystem::Displacement});
    if (engine::Transform* house = finalHouse.Get()) {
        // Measured along z alone, so passing the house counts at any x: a house at 500 and a car
        // at 498 leave 2, a car at 501 gives -1 and wins.
        const float distance = house->Position().z - t.Position().z;
        PlayerSystem::OnRefreshDistance(distance);
        if (distance <= 0) {
            // Set before OnBattleOver, so whatever that call reaches sees the game as over; it
            // also makes the next OnFrame return early, so the win is reported once.
            PlayerSystem::IsGameOver = true;
            PlayerSystem::OnBattleOver(true);
        }
    }
    BurnOil(deltaSeconds);
}

bool Car::BurnOil(float deltaSeconds) {
    for (auto& [id, entry] : PlayerSystem::Weapons) {
        if (!entry.Reference || entry.Reference->WeaponType != Define::WeaponType::Car) continue;
        // Oil burns at one unit per second, so an OilMass of 30 lasts 30 seconds.
        entry.OilMass -= deltaSeconds;
        PlayerSystem::OnRefreshOil(entry.OilMass, static_cast<float>(entry.Reference->OilMass));
        if (entry.OilMass > 0) continue;
        GetOut(entry);
        return true;
    }
    return false;
}

// Returns the weapon's ID and whether it was a picked-up gun. A gun qualifies with rounds either
// loaded or in reserve: 0 and 12 will do, 0 and 0 will not. With no dagger configured the ID is 0.
std::pair<int, bool> Car::WeaponAfterCar() const {
    // Weapons keeps the order the guns were taken in: the earliest picked up comes first.
    for (const auto& [id, entry] : PlayerSystem::Weapons)
        if (entry.IsPickUp && (entry.CurrentBulletCount > 0 || entry.RemainingBulletCount > 0)) return {id, true};
    // On the challenge the equipped weapon may never have been carried: then the dagger.
    const int equipped = PlayerSystem::EquippedWeaponID;
    if (auto it = PlayerSystem::Weapons.find(equipped);
        it != PlayerSystem::Weapons.end() && (it->second.CurrentBulletCount > 0 || it->second.RemainingBulletCount > 0))
        return {equipped, false};
    WeaponReferencePtr dagger = GlobalConfig::GetDaggerReference();
    return {dagger ? dagger->ID : 0, false};
}

void Car::GetOut(ClientWeapon& entry) {
    entry.OilMass = 0;
    AudioManager::GetInstance()->SoundStop(Define::Audio::DriveCar);
    PlayerSystem::OnShowOilMass(false);
    PlayerSystem::IsDriveCar = false;
    isCameraFollow = false;
    const auto [weaponID, pickedUp] = WeaponAfterCar();
    PlayerSystem::OnChangeWeapon(weaponID, true, pickedUp, 0);
    PlayerSystem::OnRefreshShowPlayer(true);
    isBomb = true;
    bombTime = 0;
    // The empty car gets its own z counter, so rolling on leaves PlayerSystem::Displacement at the
    // point where the player got out.
    debarkationPosition = PlayerSystem::Displacement;
    // The empty car rolls on by itself: its body no longer shoves the player who just got out.
    if (engine::CharacterController* controller = characterController.Get()) controller->SetEnabled(false);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Park");
}

void Car::Roll(float deltaSeconds) {
    engine::Transform& t = GetTransform();
    t.SetLocalEulerAngles({0, 0, 0});
    bombTime += deltaSeconds;
    // Kept in a local because isBomb is cleared before the last step. The blast is centred on the
    // position before this frame's move, and the object is switched off last, once everything else
    // is done.
    const bool explodes = bombTime >= BombDelay;
    if (explodes) {
        isBomb = false;
        PlayerSystem::IsCanHitZombies = false;
        Explode();
    }
    debarkationPosition += deltaSeconds * Speed();
    const glm::vec3 at = t.Position();
    t.SetPosition({at.x, at.y, debarkationPosition});
    if (explodes) Object().SetActive(false);
}

void Car::Explode() {
    engine::World& world = GetWorld();
    const glm::vec3 at = GetTransform().Position();
    if (engine::SceneObject* blast = engine::InstantiateResource(world, BombTemplate))
        blast->GetTransform().SetPosition(at + glm::vec3(0, BombHeight, 0));
    const int attack = weaponReference ? weaponReference->Attack : 0;
    // The blast's hits may change the lists: it walks a copy (one explosion per car).
    const std::vector<engine::Ref<BaseZombie>> zombies = ZombieSystem::AllZombies;
    AudioManager* audio = AudioManager::GetInstance();
    // Named so that it lives until the function returns; as a bare call its result would be gone
    // before the first hit.
    const auto together = PlayerSystem::SaveTogetherIfOpen();
    for (const auto& ref : zombies) {
        BaseZombie* zombie = ref.Get();
        if (!zombie) continue;
        const glm::vec3 p = zombie->GetTransform().Position();
        // Distance on the ground, height ignored: 3 across and 4 along make 5. A zombie exactly at
        // the limit is still hit.
        if (glm::length(glm::vec2(p.x - at.x, p.z - at.z)) > Define::BombMaxDisance) continue;
        ZombieSystem::OnRefreshAttacked(zombie, attack, true, Define::HeadShotType::Bomb, BaseZombie::KillCredit::None);
        audio->SoundPlay(Define::Audio::Bomb);
    }
}

void Car::OnAfterUpdate() {
    // Before the glide has finished, writing the position here would fight the tween; after GetOut
    // the camera no longer belongs to the car.
    if (!isCameraFollow || isBomb) return;
    if (engine::Camera* camera = MainCamera())
        camera->GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, CameraHeight, -CameraBehind));
}

// ---- running zombies over ----

void Car::PlayerSystem_EventBeHitZombies(BaseZombie* zombie, bool isFly) {
    // The flag holds from GetIn until the explosion, so the empty car still runs zombies over
    // while it rolls.
    if (!PlayerSystem::IsCanHitZombies || !zombie) return;
    // The zombie counts its own death as a kill (ZombieSystem::CountKill).
    ZombieSystem::OnRefreshAttacked(zombie, weaponReference ? weaponReference->Attack : 0, isFly,
                                    Define::HeadShotType::Car, BaseZombie::KillCredit::IfDamageKills);
}

}  // namespace game
