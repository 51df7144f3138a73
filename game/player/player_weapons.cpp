// The rig's weapons: the first weapon, showing and adding weapons, weapon changes (pickups,
// leaving the car, running dry, the menus), firing per weapon type, the shot's sound, recoil
// and tracer, magazines, reloads, ammunition pickups and the rocket button.
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/audio/audio_manager.h"
#include "game/config/client_weapon.h"
#include "game/config/global_config.h"
#include "game/core/player_system.h"
#include "game/player/bullet_factory.h"
#include "game/player/player.h"
#include "game/player/rpg_projectile.h"
#include "game/world/base_zombie.h"

namespace game {
namespace {

// Carries a trigger press through to a shot and keeps the rounds of the carried weapons in
// PlayerSystem::Weapons, keyed by weapon ID. weaponReference names the weapon in hand, currentGun
// is its model, and EntryInHand joins the two to the stored counts. PlayerSystem_EventShoot
// decides whether a press may fire; Shoot then takes a round and, on an empty magazine, starts a
// reload, puts the gun away or asks for another weapon. Starting a reload only sets flags and
// plays the animation: the rounds move in PlayerSystem_EventReloadComplete. Until isReloadComplete
// is true again, no press fires.
constexpr glm::vec3 WeaponRocketOffset(1.1f, 1.6f, 5.0f);
// The weapon's offset with x mirrored, so a rocket from the button starts on the other side of the
// rig.
constexpr glm::vec3 ButtonRocketOffset(-1.1f, 1.6f, 5.0f);
// Pitch in degrees that the gun settles at after a kick; the rig itself goes back to 0.
constexpr float GunRestAngle = -3.0f;
constexpr float InvincibleAfterCar = 2.0f;
constexpr float CameraGlideTime = 0.5f;

}  // namespace

// Gives a pointer into PlayerSystem::Weapons, so it must not be kept past an erase or clear of
// that entry. Null means nothing is in hand or the weapon was not added yet.
ClientWeapon* Player::EntryInHand() {
    if (!weaponReference) return nullptr;
    auto it = PlayerSystem::Weapons.find(weaponReference->ID);
    return it == PlayerSystem::Weapons.end() ? nullptr : &it->second;
}

void Player::InitGun() {
    if (PlayerSystem::SceneType == Define::SceneType::Normal)
        weaponReference = GlobalConfig::GetWeaponReference(PlayerSystem::EquippedWeaponID);
    else if (PlayerSystem::SceneType == Define::SceneType::Special)
        weaponReference = GlobalConfig::GetDaggerReference();
    if (!weaponReference) return;
    // ShowGun goes first because it may replace weaponReference with the one its model holds, and
    // AddWeapon works from weaponReference. The level 0 passed next is not used: for a weapon that
    // is not a pickup, AddWeapon looks the level up.
    ShowGun(weaponReference->ID);
    AddWeapon(false, 0);
}

void Player::ShowGun(int id) {
    Gun* found = nullptr;
    for (const auto& gun : guns)
        if (gun && gun->weaponReference && gun->weaponReference->ID == id) found = gun.Get();
    for (const auto& gun : guns) {
        if (!gun) continue;
        // The wanted gun is skipped, so showing the gun already in hand does not switch it off and
        // on again.
        if (gun.Get() == found) continue;
        gun->Object().SetActive(false);
    }
    // With no model for this ID the other guns are already hidden, while currentGun and
    // weaponReference keep their old values.
    if (!found) return;
    currentGun = engine::Ref<Gun>(found);
    weaponReference = found->weaponReference;
    PlayerSystem::OnShowCurrentGunShadow(weaponReference);
    found->Object().SetActive(true);
}

void Player::AddWeapon(bool isPickUp, int weaponLevel) {
    if (!weaponReference) return;
    const int id = weaponReference->ID;
    // A weapon already carried keeps its entry: its rounds, level and pickup mark stay as they
    // are, and only the magazine display is refreshed.
    if (auto it = PlayerSystem::Weapons.find(id); it != PlayerSystem::Weapons.end()) {
        PlayerSystem::OnRefreshCurrentBulletCount(it->second.Reference, it->second.CurrentBulletCount);
        return;
    }
    ClientWeapon entry;
    entry.IsPickUp = isPickUp;
    entry.Reference = weaponReference;
    if (weaponReference->WeaponType != Define::WeaponType::Dagger) {
        const int level = isPickUp ? weaponLevel : PlayerSystem::GetWeaponLevel(id);
        entry.WeaponLevel = level;
        WeaponLevelReferencePtr record = LevelRecord(id, level);
        // The override replaces the magazine size alone; the reserve still comes from the level
        // record. A record with 30 and 90 gives 30 loaded and 90 in reserve, and no record gives 0
        // and 0.
        entry.CurrentBulletCount = PlayerSystem::OverrideApplies(TuningOverride::MachineGunBulletCount)
                                       ? PlayerSystem::MachineGunBulletCountConfig
                                       : (record ? record->BulletCount : 0);
        entry.RemainingBulletCount = record ? record->CarryBulletCount : 0;
        PlayerSystem::OnRefreshCurrentBulletCount(weaponReference, entry.CurrentBulletCount);
        PlayerSystem::OnRefreshRemainingBulletCount(entry.RemainingBulletCount);
    }
    // Stored after the refresh events, so code answering them does not find this weapon in the map
    // yet.
    PlayerSystem::Weapons[id] = entry;
}

// A weaponID of 0 or less only lowers the gun in hand and holds fire for a while; no other gun is
// brought out.
void Player::PlayerSystem_EventChangeWeapon(int weaponID, bool isDebarkationValue, bool isPickUp, int weaponLevel) {
    isDebarkation = isDebarkationValue;
    if (isDebarkation) {
        PlayerSystem::IsInvincible = true;
        Invoke("RelieveInvincible", InvincibleAfterCar);
        isCameraFollow = false;
        engine::Transform& t = GetTransform();
        // The rig steps out at the car's x, or stays at its own when there is no car.
        const float carX = PlayerSystem::Target ? PlayerSystem::Target->Position().x : t.Position().x;
        t.SetPosition({carX, t.Position().y, PlayerSystem::Displacement});
        if (engine::Camera* camera = MainCamera()) {
            const glm::vec3 at = t.Position();
            engine::tween::LocalMove(camera->GetTransform(), {at.x, at.y + 2.6f, PlayerSystem::Displacement - 2.6f},
                                     CameraGlideTime)
                .SetOwner(*this)
                .OnComplete([this, weaponID] {
                    // The camera follows again only once the glide has ended; following during it
                    // would move the same transform as the tween.
                    isCameraFollow = true;
                    if (weaponID > 0) {
                        PlayerSystem::OnHandActive(true);
                        if (currentGun) currentGun->SetAnimator(Define::GunState::Walk);
                    }
                });
        }
    }
    // Recoil is stopped before the gun changes. The second half of a kick looks up currentGun when
    // it starts, so one left running would turn the new gun to the old gun's yaw.
    for (engine::Tween* tween : {&pointRotate, &pointScale, &pointRotateRecover, &handgunRotate, &handgunRise,
                                 &handgunRotateRecover, &handgunRiseRecover, &machineGunRotate, &machineGunRotateRecover})
        tween->Kill();
    isCanShoot = false;
    isShoot = false;
    // PlayerSystem_EventShoot turns presses away until this has reached Define::ChangeGunTime
    // again.
    changingGunTime = 0;
    // This must come before ShowGun, while currentGun is still the gun being put away.
    if (currentGun) currentGun->SetAnimator(Define::GunState::Down);
    if (weaponID > 0) {
        weaponReference = GlobalConfig::GetWeaponReference(weaponID);
        ShowGun(weaponID);
        if (weaponReference) {
            // Looked up before AddWeapon, so a weapon picked up for the first time is not found
            // here and stays visible as ShowGun left it.
            auto carried = PlayerSystem::Weapons.find(weaponID);
            if (carried != PlayerSystem::Weapons.end() && weaponReference->WeaponType != Define::WeaponType::Dagger &&
                currentGun) {
                // Marks the gun as lowered, which makes PlayerSystem_EventSupplementBullet load it
                // at once and raise it instead of playing a reload.
                currentGun->isDown = true;
                // An empty weapon stays out of sight.
                currentGun->Object().SetActive(carried->second.CurrentBulletCount + carried->second.RemainingBulletCount > 0);
            }
            const int type = weaponReference->WeaponType;
            if (type == Define::WeaponType::Handgun || type == Define::WeaponType::MachineGun ||
                type == Define::WeaponType::ShotGun || type == Define::WeaponType::RPG || type == Define::WeaponType::Dagger)
                PlayerSystem::CurrentWeaponType = type;
            if (type == Define::WeaponType::Dagger && point) point->SetLocalEulerAngles({0, 0, 0});
            AddWeapon(isPickUp, weaponLevel);
            // Whatever became of the gun put away, the new one is ready once the change is over. Out of
            // the car the rig reloads only when the camera is behind it again (CheckReloadAfterCar).
            ReadyWeaponInHand(!isDebarkation);
        }
    }
    PlayerSystem::OnShowOilMass(false);
    Invoke("CanShoot", 1.0f);
}

// Settles isReloadComplete for the new weapon. With 5 rounds loaded it is ready; with 0 loaded and
// 30 in reserve it reloads now, or waits if reloadNow is false; with 0 and 0 it stays unready.
void Player::ReadyWeaponInHand(bool reloadNow) {
    const ClientWeapon* entry = EntryInHand();
    // A found entry implies that weaponReference is set, so it can be read without a check of its
    // own.
    if (!entry || weaponReference->WeaponType == Define::WeaponType::Dagger || entry->CurrentBulletCount > 0) {
        isReloadComplete = true;
        return;
    }
    // An empty magazine: with a reserve it is reloaded first; without, the gun stays put away until
    // an ammunition box.
    isReloadComplete = false;
    if (entry->RemainingBulletCount <= 0 || !reloadNow) return;
    isPlayReloadAnimator = true;
    isShoot = false;
    if (currentGun) currentGun->SetAnimator(Define::GunState::Reload);
}

void Player::CanShoot() { isCanShoot = true; }

// Milliseconds to seconds, divided as floats so that 250 gives 0.25 and not 0.
float Player::GetAttackInterval() const { return static_cast<float>(IntervalMilliseconds()) / 1000.0f; }

void Player::PlayerSystem_EventShoot(bool isShootPressed) {
    if (!PlayerSystem::IsCanGuideShoot || !PlayerSystem::IsCanShoot || changingGunTime < Define::ChangeGunTime ||
        PlayerSystem::IsDriveCar || PlayerSystem::IsGameOver || !weaponReference)
        return;
    const ClientWeapon* entry = EntryInHand();
    const int type = weaponReference->WeaponType;
    // The dagger passes without an entry or rounds; the guns need at least one round in the
    // magazine.
    if (type != Define::WeaponType::Dagger && (!entry || entry->CurrentBulletCount == 0)) return;
    const bool canFire = isShootPressed && isReloadComplete && currentHp > 0;
    switch (type) {
        case Define::WeaponType::Handgun:
            // A press that comes before the interval is over is dropped, not kept for later.
            if (shootTime < GetAttackInterval()) return;
            if (canFire) AttackZombie();
            isShoot = false;
            break;
        // Only the flag is set here: a press that may fire raises it, and a release lowers it
        // because canFire is then false.
        case Define::WeaponType::MachineGun: isShoot = canFire; break;
        case Define::WeaponType::ShotGun:
            if (shootTime < GetAttackInterval()) return;
            if (canFire) AttackZombies();
            break;
        case Define::WeaponType::RPG:
            if (shootTime < GetAttackInterval()) return;
            if (canFire) RPGAttackZombie();
            isShoot = false;
            break;
        case Define::WeaponType::Dagger:
            if (shootTime < GetAttackInterval()) return;
            if (canFire) DaggerAttackZombie();
            isShoot = false;
            break;
        default: break;
    }
}

void Player::MakeTracer() {
    // Must run before the target is read, so that a tracer is not sent after a zombie already
    // lost.
    ForgetLostTarget();
    BaseZombie* target = zombie.Get();
    BulletFactory* bullets = BulletFactory::Instance.Get();
    if (!target || !bullets || !currentGun) return;
    if (engine::Transform* muzzle = currentGun->GetMuzzleFlashHolder())
        bullets->CreateBullet(muzzle->Position(), target->GetTransform());
}

void Player::PlayShootAnimator() {
    if (!weaponReference) return;
    const float r = static_cast<float>(weaponReference->RecoilConstant);
    engine::Transform& rig = GetTransform();
    const int type = weaponReference->WeaponType;
    // Tips the rig and the gun to the recoil angle together, then brings both back once the gun's
    // rise ends. With r = -5 and a rig yaw of 10, the rig goes to (-5, 10, 0) and returns to (0,
    // 10, 0). The yaws are copied into the callback because it runs after this method has
    // returned.
    auto kick = [this, r, &rig] {
        const float y = rig.LocalEulerAngles().y;
        handgunRotate = engine::tween::LocalRotate(rig, {r, y, 0}, Define::HandgunRotateTime).SetOwner(*this);
        if (!currentGun) return;
        engine::Transform& gun = currentGun->GetTransform();
        const float gunY = gun.LocalEulerAngles().y;
        handgunRise = engine::tween::LocalRotate(gun, {r, gunY, 0}, Define::HandgunRiseTime).SetOwner(*this);
        handgunRise.OnComplete([this, y, gunY] {
            handgunRotateRecover =
                engine::tween::LocalRotate(GetTransform(), {0, y, 0}, Define::HandgunRotateRecoverTime).SetOwner(*this);
            if (currentGun)
                handgunRiseRecover = engine::tween::LocalRotate(currentGun->GetTransform(), {GunRestAngle, gunY, 0},
                                                                Define::HandgunRiseRecoverTime)
                                         .SetOwner(*this);
        });
    };
    switch (type) {
        case Define::WeaponType::Handgun:
        case Define::WeaponType::ShotGun:
            MakeTracer();
            kick();
            break;
        // Only the rig is tipped here, and its recovery hangs on its own tween; the gun model
        // keeps its angle.
        case Define::WeaponType::MachineGun: {
            MakeTracer();
            const float y = rig.LocalEulerAngles().y;
            machineGunRotate = engine::tween::LocalRotate(rig, {r, y, 0}, Define::MachineGunRotateTime).SetOwner(*this);
            machineGunRotate.OnComplete([this, y] {
                machineGunRotateRecover =
                    engine::tween::LocalRotate(GetTransform(), {0, y, 0}, Define::MachineGunRotateRecoverTime).SetOwner(*this);
            });
            break;
        }
        case Define::WeaponType::RPG:
            kick();
            LaunchRocket(WeaponRocketOffset);
            break;
        default: break;
    }
}

// The offset is added along the world's axes, so turning the rig does not move the starting point
// around it.
void Player::LaunchRocket(const glm::vec3& offset) { RPGProjectile::Launch(GetWorld(), GetTransform().Position() + offset); }

void Player::PlayShotSound() {
    AudioManager& audio = *AudioManager::GetInstance();
    const std::string& model = weaponReference->Model;
    if (model == Define::Model::Handgun5)
        audio.SoundPlay(Define::Audio::Handgun);
    else if (model == Define::Model::Revolver1)
        audio.SoundPlay(Define::Audio::Revolver1);
    else if (model == Define::Model::AssaultRifle || model == Define::Model::AssaultRifle3)
        audio.SoundPlay(Define::Audio::AssaultRifle);
    else if (model == Define::Model::RPG)
        audio.SoundPlay(Define::Audio::RPG);
    else if (model == Define::Model::Dagger1)
        audio.SoundPlay(Define::Audio::Dagger);
    // Checked apart from the model names above, so a gun that matches by both model and type plays
    // two sounds. The caller must have checked weaponReference.
    if (weaponReference->WeaponType == Define::WeaponType::ShotGun) audio.SoundPlay(Define::Audio::Shotgun);
    if (weaponReference->WeaponType == Define::WeaponType::MachineGun) audio.SoundPlay(Define::Audio::MachineGun);
}

void Player::Shoot() {
    if (!weaponReference) return;
    ++shots;
    if (currentGun) currentGun->SetAnimator(Define::GunState::Shoot);
    PlayShotSound();
    ClientWeapon* entry = EntryInHand();
    if (!entry) return;
    if (weaponReference->WeaponType == Define::WeaponType::Dagger) {
        // A strike uses nothing up: the count is set back to the dagger's own figure each time.
        entry->CurrentBulletCount = weaponReference->BulletCount;
        return;
    }
    if (entry->CurrentBulletCount > 0) {
        entry->CurrentBulletCount -= 1;
        PlayerSystem::OnRefreshCurrentBulletCount(entry->Reference, entry->CurrentBulletCount);
        // Everything below is for a magazine that has just run out or was already empty.
        if (entry->CurrentBulletCount > 0) return;
    }
    entry->CurrentBulletCount = 0;
    auto putAway = [this] {
        isReloadComplete = false;
        isShoot = false;
        if (currentGun) currentGun->SetAnimator(Define::GunState::Down);
    };
    // The counts stay at 0 loaded until the reload is reported complete; clearing isShoot stops
    // automatic fire in the meantime.
    if (entry->RemainingBulletCount > 0) {
        isReloadComplete = false;
        isShoot = false;
        if (currentGun) currentGun->SetAnimator(Define::GunState::Reload);
        return;
    }
    // A gun that was not picked up has nothing to fall back to, so it is lowered and stays in hand
    // until ammunition comes.
    if (!entry->IsPickUp) {
        putAway();
        return;
    }
    if (PlayerSystem::SceneType == Define::SceneType::Special) {
        ChangeToDagger();
        return;
    }
    const int equipped = PlayerSystem::EquippedWeaponID;
    // An equipped weapon missing from the map counts as empty.
    auto found = PlayerSystem::Weapons.find(equipped);
    const int magazine = found != PlayerSystem::Weapons.end() ? found->second.CurrentBulletCount : 0;
    const int reserve = found != PlayerSystem::Weapons.end() ? found->second.RemainingBulletCount : 0;
    if (magazine <= 0 && reserve <= 0) {
        putAway();
        if (weaponReference->ID != equipped) {
            // The erase leaves `entry` dangling, so it must not be used from here on. The spent
            // pickup is dropped and the equipped gun takes its place even though it is empty as
            // well.
            PlayerSystem::Weapons.erase(weaponReference->ID);
            PlayerSystem::OnChangeWeapon(equipped, false, false, 0);
        }
    } else {
        // Back to the equipped gun; the change reloads it when its magazine is empty.
        PlayerSystem::OnChangeWeapon(equipped, false, false, 0);
    }
}

void Player::ChangeToDagger() {
    isShoot = false;
    AudioManager::GetInstance()->SoundPlay(Define::Audio::DaggerShow);
    if (WeaponReferencePtr dagger = GlobalConfig::GetDaggerReference()) PlayerSystem::OnChangeWeapon(dagger->ID, false, false, 0);
}

void Player::PlayerSystem_EventReloadComplete(bool isReloadCompleteValue) {
    isPlayReloadAnimator = false;
    isReloadComplete = isReloadCompleteValue;
    ClientWeapon* entry = EntryInHand();
    if (!entry || !weaponReference) return;
    // Rounds still in the magazine mean there is nothing to move, so a repeated event takes
    // nothing from the reserve.
    if (entry->CurrentBulletCount > 0) return;
    WeaponLevelReferencePtr level =
        LevelRecord(weaponReference->ID, PlayerSystem::GetWeaponLevel(weaponReference->ID));
    const int magazine = level ? level->BulletCount : 0;
    // Fills the magazine from the reserve as far as it goes. With a magazine of 30, a reserve of
    // 90 becomes 30 loaded and 60 left, while a reserve of 20 becomes 20 and 0.
    if (magazine < entry->RemainingBulletCount) {
        entry->CurrentBulletCount = magazine;
        entry->RemainingBulletCount -= magazine;
    } else {
        entry->CurrentBulletCount = entry->RemainingBulletCount;
        entry->RemainingBulletCount = 0;
    }
    PlayerSystem::OnRefreshCurrentBulletCount(entry->Reference, entry->CurrentBulletCount);
    PlayerSystem::OnRefreshRemainingBulletCount(entry->RemainingBulletCount);
}

void Player::PlayerSystem_EventSupplementBullet() {
    if (!weaponReference || weaponReference->WeaponType == Define::WeaponType::Dagger) return;
    ClientWeapon* entry = EntryInHand();
    if (!entry) return;
    WeaponLevelReferencePtr level =
        LevelRecord(weaponReference->ID, PlayerSystem::GetWeaponLevel(weaponReference->ID));
    // One box is worth one full magazine at the weapon's level, added to the reserve and not to
    // the magazine.
    entry->RemainingBulletCount += level ? level->BulletCount : 0;
    PlayerSystem::OnRefreshRemainingBulletCount(entry->RemainingBulletCount);
    if (entry->CurrentBulletCount > 0) return;
    isReloadComplete = false;
    isShoot = false;
    if (!currentGun) return;
    // The weapon change hides a gun with no rounds at all, so it has to be shown again before it
    // can animate.
    if (!currentGun->Object().ActiveSelf()) currentGun->Object().SetActive(true);
    if (!currentGun->isDown) {
        currentGun->SetAnimator(Define::GunState::Reload);
    } else {
        // A lowered gun skips the reload animation: completion is raised directly, and the gun
        // comes up afterwards.
        PlayerSystem::OnReloadComplete(true);
        currentGun->SetAnimator(Define::GunState::Up);
    }
}

void Player::CheckReloadAfterCar() {
    if (!isDebarkation || isPlayReloadAnimator) return;
    ClientWeapon* entry = EntryInHand();
    if (!entry || entry->CurrentBulletCount > 0 || entry->RemainingBulletCount <= 0) return;
    // Cleared so that leaving the car starts this reload once, not again on the next check.
    isDebarkation = false;
    isReloadComplete = false;
    isPlayReloadAnimator = true;
    isShoot = false;
    if (currentGun) currentGun->SetAnimator(Define::GunState::Reload);
}

void Player::PlayerSystem_EventShootRPG() { LaunchRocket(ButtonRocketOffset); }

void Player::PlayerSystem_EventDaggerShootComplete(int) {}

void Player::PlayerSystem_EventRefreshSelectedGun(int, bool) {
    // Without the clear, AddWeapon would find the old entry and keep its spent counts; now the
    // first weapon starts with a fresh magazine and reserve.
    PlayerSystem::Weapons.clear();
    InitGun();
}

void Player::PlayerSystem_EventRefreshBuyGun(int weaponID, bool) {
    auto it = PlayerSystem::Weapons.find(weaponID);
    // Raised once the purchase is saved: the carried gun takes the level it has now.
    if (it != PlayerSystem::Weapons.end()) it->second.WeaponLevel = PlayerSystem::GetWeaponLevel(weaponID);
}

}  // namespace game
