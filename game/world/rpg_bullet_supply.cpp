/*
 * Adds one launcher load to the shared rocket count when the player touches the box, and only then
 * calls PlayerSystem, so that call runs with the new count in place. A missing launcher row adds
 * 0, yet the box is still used up.
 */
#include "game/world/rpg_bullet_supply.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/config/global_config.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {

void RPGBulletSupply::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Layer() != Define::Layer::Player) return;
    WeaponReferencePtr launcher = GlobalConfig::GetRPGReference(Define::WeaponType::RPG);
    PlayerSystem::RPGBulletCount += launcher ? launcher->BulletCount : 0;
    PlayerSystem::OnSupplementRPGBullet();
    AudioManager::GetInstance()->SoundPlay(Define::Audio::BulletSupply);
    Object().SetActive(false);
}

}  // namespace game
