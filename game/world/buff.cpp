/*
 * Answers a Player-layer collider entering the trigger with a buff refresh through PlayerSystem
 * and a sound; colliders on other layers are ignored.
 */
#include "game/world/buff.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/audio/audio_manager.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {

void Buff::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Layer() != Define::Layer::Player) return;
    PlayerSystem::OnRefreshBuff(BuffID, true);
    AudioManager::GetInstance()->SoundPlay(Define::Audio::Buff);
}

}  // namespace game
