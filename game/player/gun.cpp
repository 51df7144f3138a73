/*
 * Turns a requested gun state into an animator trigger and the timed calls that go with it.
 * SetAnimator resets leftover triggers, sets the new one and, for shots, reloads and lowering,
 * schedules named calls a fixed time later. Those calls report to PlayerSystem, set isDown, show
 * the rocket again or play a sound. The dagger also keeps a two-stab combo, whose state
 * SetAnimator and OnFrame share.
 */
#include "game/player/gun.h"

#include <string_view>

#include "game/audio/audio_manager.h"
#include "game/core/player_system.h"

namespace game {
namespace {

struct ReloadRow {
    std::string_view model;
    std::string_view sound;
    float seconds;
};

// How long each model's reload takes, and the sound it starts with.
constexpr ReloadRow ReloadTable[] = {
    {Define::Model::Shotgun, Define::Audio::ShotgunOpen, 1.0f},
    {Define::Model::AssaultRifle3, Define::Audio::AssaultRifle3Reload, 2.0f},
    {Define::Model::Handgun5, Define::Audio::HandgunReload, 1.6f},
    {Define::Model::Revolver1, Define::Audio::Revolver1Reload, 1.9f},
    {Define::Model::AssaultRifle, Define::Audio::AssaultRifleReload, 1.8f},
    {Define::Model::SMG5, Define::Audio::SMG5Reload, 1.9f},
    {Define::Model::SMG2, Define::Audio::SMG2Reload, 1.8f},
    {Define::Model::RPG, Define::Audio::RPGReload, 2.5f},
    {Define::Model::SawnOffShotgun, Define::Audio::SawnOffShotgunReload, 1.9f},
};

constexpr float ShotgunInsertTime = 0.7f;
constexpr float ShotgunCloseTime = 1.0f;
constexpr float RocketHiddenTime = 0.2f;
constexpr float ShootCompleteTime = 0.4f;
constexpr float DownTime = 0.3f;
// A pause longer than this starts the dagger's two stabs again from the first.
constexpr float StabComboTime = 1.0f;

}  // namespace

void Gun::OnCreated() { FindParts(); }

// SetAnimator and GetMuzzleFlashHolder call this too, so they work even before OnCreated. The flag
// is set whether or not the children exist, so one added later is not picked up. The names bound
// here must match those given to Invoke.
void Gun::FindParts() {
    if (partsFound) return;
    partsFound = true;
    BindCall("OnReloadComplete", &Gun::OnReloadComplete);
    BindCall("OnDownComplete", &Gun::OnDownComplete);
    BindCall("OnShootComplete", &Gun::OnShootComplete);
    BindCall("SetRPGProjectile", &Gun::SetRPGProjectile);
    BindCall("OnShotgunInsert", &Gun::OnShotgunInsert);
    BindCall("OnShotgunClose", &Gun::OnShotgunClose);
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::SceneObject* components = Object().Find("Armature/weapon/Components")) {
        ShootEffect* effect = components->GetComponent<ShootEffect>();
        shootEffect = engine::Ref<ShootEffect>(effect ? effect : components->AddComponent<ShootEffect>());
    }
    rpgProjectile = engine::Ref<engine::SceneObject>(Object().Find("rpg_projectile"));
}

void Gun::OnFirstFrame() {
    if (IsDagger()) shootType = Define::ShootType::Shoot1;
}

void Gun::OnFrame(float deltaSeconds) {
    if (!IsDagger()) return;
    time += deltaSeconds;
    if (time > StabComboTime) shootType = Define::ShootType::Shoot1;
}

bool Gun::IsDagger() const { return weaponReference && weaponReference->WeaponType == Define::WeaponType::Dagger; }

void Gun::SetTrigger(const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void Gun::ResetGunTrigger() {
    if (!animator) return;
    animator->ResetTrigger("IsUp");
    // The dagger has two stab triggers where other guns have IsShoot; a trigger left set from an
    // earlier request could otherwise fire after the new one.
    if (IsDagger()) {
        animator->ResetTrigger("IsShoot1");
        animator->ResetTrigger("IsShoot2");
    } else {
        animator->ResetTrigger("IsShoot");
        animator->ResetTrigger("IsReload");
    }
    for (const char* trigger : {"IsDown", "IsWalk", "IsIdle", "IsJump"}) animator->ResetTrigger(trigger);
}

engine::Transform* Gun::GetMuzzleFlashHolder() {
    FindParts();
    return shootEffect ? shootEffect->GetMuzzlleFlashHoder() : nullptr;
}

void Gun::SetAnimator(Define::GunState gunState) {
    FindParts();
    ResetGunTrigger();
    switch (gunState) {
        case Define::GunState::Up:
            SetTrigger("IsUp");
            isDown = false;
            break;
        case Define::GunState::Shoot:
            if (IsDagger()) {
                // Stabs alternate while they keep coming: the first sets IsShoot1, another 0.5 s
                // later sets IsShoot2. After a pause of 1.2 s OnFrame has already gone back to
                // Shoot1, so the next stab is IsShoot1 again.
                time = 0;
                const bool second = shootType == Define::ShootType::Shoot2;
                SetTrigger(second ? "IsShoot2" : "IsShoot1");
                shootType = second ? Define::ShootType::Shoot1 : Define::ShootType::Shoot2;
            } else {
                SetTrigger("IsShoot");
            }
            if (shootEffect) shootEffect->Shoot();
            // Only a model with an rpg_projectile child gets here: its rocket vanishes with the
            // shot and is shown again 0.2 s later, before OnShootComplete at 0.4 s.
            if (rpgProjectile) {
                rpgProjectile->SetActive(false);
                Invoke("SetRPGProjectile", RocketHiddenTime);
            }
            Invoke("OnShootComplete", ShootCompleteTime);
            break;
        case Define::GunState::Down:
            SetTrigger("IsDown");
            Invoke("OnDownComplete", DownTime);
            break;
        case Define::GunState::Walk: SetTrigger("IsWalk"); break;
        case Define::GunState::Idle: SetTrigger("IsIdle"); break;
        case Define::GunState::Jump: SetTrigger("IsJump"); break;
        case Define::GunState::Reload: {
            SetTrigger("IsReload");
            const std::string_view model = weaponReference ? std::string_view(weaponReference->Model) : std::string_view();
            for (const ReloadRow& row : ReloadTable) {
                if (row.model != model) continue;
                AudioManager::GetInstance()->SoundPlay(row.sound);
                // The end of the reload is timed by the row, not by the animation, so a clip of
                // another length needs its row changed too.
                Invoke("OnReloadComplete", row.seconds);
                // The shotgun's reload has three sounds: open at once, insert at 0.7 s and close
                // at 1.0 s, the same moment its row ends the reload.
                if (row.model == Define::Model::Shotgun) {
                    Invoke("OnShotgunInsert", ShotgunInsertTime);
                    Invoke("OnShotgunClose", ShotgunCloseTime);
                }
                break;
            }
            // A model without a row never reports the end of its reload.
            break;
        }
    }
}

void Gun::OnReloadComplete() { PlayerSystem::OnReloadComplete(true); }

void Gun::OnDownComplete() { isDown = true; }

void Gun::OnShootComplete() {
    // Reached after a shot of any weapon, not the dagger alone; the ID says which one fired.
    if (weaponReference) PlayerSystem::OnDaggerShootComplete(weaponReference->ID);
}

void Gun::SetRPGProjectile() {
    if (rpgProjectile) rpgProjectile->SetActive(true);
}

void Gun::OnShotgunInsert() { AudioManager::GetInstance()->SoundPlay(Define::Audio::ShotgunInsert); }

void Gun::OnShotgunClose() { AudioManager::GetInstance()->SoundPlay(Define::Audio::ShotgunClose); }

}  // namespace game
