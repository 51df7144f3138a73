#include "game/player/rpg_projectile.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/audio/audio_manager.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {

RPGProjectile* RPGProjectile::Launch(engine::World& world, glm::vec3 start) {
    engine::SceneObject* rocket = engine::InstantiateResource(world, RocketTemplate);
    if (!rocket) return nullptr;
    rocket->GetTransform().SetLocalScale(glm::vec3(LaunchScale));
    rocket->GetTransform().SetPosition(start);
    RPGProjectile* projectile = rocket->GetComponent<RPGProjectile>();
    if (!projectile) projectile = rocket->AddComponent<RPGProjectile>();
    projectile->Init(start);
    return projectile;
}

void RPGProjectile::Init(glm::vec3 startPosition) {
    GetTransform().SetPosition(startPosition);
    // Whatever its flame and smoke sent out where it was made stays there, not at the launcher.
    for (engine::ParticleSystem* effect : Object().GetComponentsInChildren<engine::ParticleSystem>(true)) effect->Clear();
    for (engine::TrailRenderer* trail : Object().GetComponentsInChildren<engine::TrailRenderer>(true)) trail->Clear();
}

void RPGProjectile::OnFrame(float deltaSeconds) {
    if (exploded) return;
    GetTransform().Translate(glm::vec3(0, 0, speed * deltaSeconds));
    time += deltaSeconds;
    // Checked once a frame: a long frame carries the rocket further before it goes off.
    if (time > Define::RPGProjectileTime) Explode();
}

// The copy is built where it goes off: its effects play as it is made, from where it stands.
void RPGProjectile::MakeExplosion(glm::vec3 position) {
    engine::Templates* templates = engine::Templates::Current();
    std::shared_ptr<const engine::Template> source = templates ? templates->Load(ExplosionTemplate) : nullptr;
    if (!source) {
        engine::Log::Error("RPGProjectile: no template at '" + std::string(ExplosionTemplate) +
                           "'; the rocket explodes unseen");
        return;
    }
    nlohmann::json root = source->root;
    root["position"] = {position.x, position.y, position.z};
    engine::InstantiateNode(GetWorld(), root, nullptr, source->file);
}

void RPGProjectile::Explode() {
    exploded = true;
    const glm::vec3 position = GetTransform().Position();
    AudioManager::GetInstance()->SoundPlay(Define::Audio::Bomb);
    MakeExplosion(position);
    PlayerSystem::OnRPGAttackZombies(position);
    Object().SetActive(false);
}

}  // namespace game
