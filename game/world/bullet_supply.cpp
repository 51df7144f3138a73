/*
 * Ends the box's life on first contact with the player: the layer test drops other colliders, then
 * the refill, sound and mission count run before the object deactivates itself.
 */
#include "game/world/bullet_supply.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {

void BulletSupply::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Layer() != Define::Layer::Player) return;
    PlayerSystem::OnSupplementBullet();
    AudioManager::GetInstance()->SoundPlay(Define::Audio::BulletSupply);
    PlayerSystem::SetDailyMission(Define::DailyMissionID::PickUpBulletsTimes);
    Object().SetActive(false);
}

}  // namespace game
