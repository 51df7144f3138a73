// The rig's life: bites, the invincibility after the car, the death sequence that ends on the
// defeat screen, the revive, the arrival at the final house and the victory, and the clean-up
// when the battle scene ends.
#include <algorithm>
#include <string>

#include "engine/render/render_components.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/audio/audio_manager.h"
#include "game/config/client_weapon.h"
#include "game/core/player_system.h"
#include "game/player/player.h"
#include "game/world/base_zombie.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

// Paused on every step while dead, so no reload plays on over the death.
constexpr std::string_view ReloadSounds[] = {
    Define::Audio::AssaultRifleReload, Define::Audio::AssaultRifle3Reload, Define::Audio::HandgunReload,
    Define::Audio::Revolver1Reload,    Define::Audio::SawnOffShotgunReload, Define::Audio::SMG2Reload,
    Define::Audio::SMG5Reload,         Define::Audio::RPGReload,            Define::Audio::ShotgunOpen,
    Define::Audio::ShotgunInsert,      Define::Audio::ShotgunClose,
};

constexpr float BloodTime = 3.0f;
constexpr float FallHeight = 1.5f;
constexpr float FallPitch = -50.0f;
constexpr float ReviveClearRadius = 20.0f;
// The height at which the revive puts cleared zombies, well below the road the rig walks at y = 0.
constexpr float ClearedDepth = -20.0f;
constexpr float LevelRollTime = 0.5f;

}  // namespace

int Player::FullHp() const { return playerReference ? playerReference->Hp : currentHp; }

void Player::PlayerSystem_EventRefreshAttacked(int attack) {
    const int before = currentHp;
    currentHp -= attack;
    if (currentHp < 0) currentHp = 0;
    if (currentHp != before) PlayerSystem::OnRefreshHp(currentHp, FullHp());
    if (currentHp > 0) return;
    isShoot = false;
    if (currentGun) currentGun->SetAnimator(Define::GunState::Down);
    AudioManager::GetInstance()->SoundPlay(Define::Audio::ZombieTear);
}

void Player::RelieveInvincible() { PlayerSystem::IsInvincible = false; }

void Player::HandleDeath() {
    AudioManager& audio = *AudioManager::GetInstance();
    for (std::string_view sound : ReloadSounds) audio.SoundPause(sound);
    // The pausing above is meant to repeat on every step, but the sequence below must start once
    // per death. The revive clears this flag so that a second death plays it again.
    if (isPlaySettlement) return;
    isPlaySettlement = true;
    audio.SoundPlay(Define::Audio::ZombieBite);
    if (point) {
        const glm::vec3 at = point->LocalPosition();
        engine::tween::LocalMove(*point, {at.x, -5, at.z}, Define::FallDownTime).SetOwner(*this);
    }
    engine::Camera* camera = MainCamera();
    // With no camera there is no chain of tweens to end in Fail, so the defeat is scheduled
    // directly.
    if (!camera) {
        Invoke("Fail", Define::FailTime);
        return;
    }
    engine::Transform& view = camera->GetTransform();
    const float angle = Define::DeathShakeCameraAngle;
    const float shake = Define::SharkCameraTime;
    // Each turn takes the camera's pitch as it is when the turn starts.
    auto turn = [this, &view](float roll, float seconds) {
        return engine::tween::LocalRotate(view, {view.LocalEulerAngles().x, 0, roll}, seconds).SetOwner(*this);
    };
    // The callbacks run long after this method has returned, so they carry a pointer to the
    // camera's transform; the camera has to outlive the sequence.
    engine::Transform* viewPtr = &view;
    // The middle turns cover twice the angle in twice the time, which keeps the shaking speed
    // even. The four turns take 1 + 2 + 2 + 1 = 6 times shake, so a shake of 0.1 s lasts 0.6 s.
    // They are nested because each may start only when the one before it is complete.
    turn(angle, shake).OnComplete([this, viewPtr, turn, angle, shake] {
        turn(-angle, shake * 2).OnComplete([this, viewPtr, turn, angle, shake] {
            turn(angle, shake * 2).OnComplete([this, viewPtr, turn, shake] {
                turn(0, shake).OnComplete([this, viewPtr] {
                    const glm::vec3 at = viewPtr->LocalPosition();
                    const glm::vec3 e = viewPtr->LocalEulerAngles();
                    // The fall and the tilt run side by side for the same time, so only the tilt
                    // carries the callback that goes on to the fade.
                    engine::tween::LocalMove(*viewPtr, {at.x, FallHeight, at.z}, Define::FallDownTime).SetOwner(*this);
                    engine::tween::LocalRotate(*viewPtr, {FallPitch, e.y, e.z}, Define::FallDownTime)
                        .SetOwner(*this)
                        .OnComplete([this] {
                            auto fail = [this] { Invoke("Fail", Define::FailTime); };
                            // Without the background image there is nothing to fade, and Fail is
                            // scheduled at once.
                            if (!background) {
                                fail();
                                return;
                            }
                            engine::tween::ColorOf(*background, {0, 0, 0, 0}, Define::BlackTime).SetOwner(*this).OnComplete(fail);
                        });
                });
            });
        });
    });
    if (blood) engine::tween::ColorOf(*blood, {1, 0, 0, 0.5f}, BloodTime).SetOwner(*this);
}

void Player::Fail() {
    PlayerSystem::IsGuide = false;
    PlayerSystem::OnBattleOver(false);
}

void Player::PlayerSystem_EventRevive() {
    if (playerReference) currentHp = playerReference->Hp;
    PlayerSystem::OnRefreshHp(currentHp, FullHp());
    // The camera looks as it did when the battle began (the scene tilts it down at the road); the
    // follow puts it back behind the rig.
    if (engine::Camera* camera = MainCamera()) camera->GetTransform().SetLocalRotation(cameraStartRotation);
    PlayerSystem::IsStartGame = true;
    PlayerSystem::IsGameOver = false;
    isPlaySettlement = false;
    if (point) {
        const glm::vec3 at = point->LocalPosition();
        point->SetLocalPosition({at.x, 0, at.z});
    }
    if (blood) blood->SetColor({1, 0, 0, 0});
    const glm::vec3 here = GetTransform().Position();
    for (const auto& near : ZombieSystem::Zombies) {
        BaseZombie* z = near.Get();
        if (!z || glm::distance(z->GetTransform().Position(), here) > ReviveClearRadius) continue;
        z->SetCurrentHp(0);
        const glm::vec3 at = z->GetTransform().Position();
        z->GetTransform().SetPosition({at.x, ClearedDepth, at.z});
    }
    if (ClientWeapon* entry = EntryInHand(); entry && currentGun) {
        if (entry->CurrentBulletCount + entry->RemainingBulletCount <= 0) {
            currentGun->Object().SetActive(false);
        } else {
            currentGun->Object().SetActive(true);
            currentGun->SetAnimator(Define::GunState::Up);
            ReadyWeaponInHand(true);
        }
    }
}

void Player::StartVictory() {
    if (PlayerSystem::IsGameOver) return;
    PlayerSystem::IsGameOver = true;
    isShoot = false;
    if (currentGun) currentGun->SetAnimator(Define::GunState::Idle);
    if (engine::Camera* camera = MainCamera()) {
        engine::Transform& view = camera->GetTransform();
        const glm::vec3 e = view.LocalEulerAngles();
        engine::tween::LocalRotate(view, {e.x, e.y, 0}, LevelRollTime).SetOwner(*this);
    }
    Invoke("Victory", Define::VictoryTime);
}

void Player::Victory() {
    // The win is saved as one: the next level opened, the tutorial done, and what the result
    // screen pays as it opens (stars, coins, a first win's fragments).
    auto together = PlayerSystem::SaveTogether();
    // A replayed level opens nothing new: only the level after the one won.
    if (PlayerSystem::SceneType != Define::SceneType::Special)
        PlayerSystem::SetCurrentMaxLevel(std::max(PlayerSystem::CurrentMaxLevel, PlayerSystem::CurrentLevel + 1));
    PlayerSystem::SetIsCompleteGuide(true);
    PlayerSystem::OnBattleOver(true);
}

// PlayerSystem's events and the stick hold callbacks into this rig, and both can outlive it, so
// the callbacks must be taken off here. The stick is tested first because it may already be gone
// when the scene ends.
void Player::OnDestroyed() {
    ZombieSystem::ClearLists();
    Subscribe(false);
    if (joystick) joystick->OnValueChanged.RemoveListener(joystickListener);
}

}  // namespace game
