/*
 * Builds the battle's pools, then turns planned entries into live zombies as the target comes near
 * them. CreateObjectPools must run first, since adding a factory to its pool object is what makes
 * it reachable through Instance. CreateZombies then picks the entries in range, CreateZombie
 * chooses the factory by model, and each zombie made is registered with ZombieSystem.
 */
#include "game/world/zombie_spawning.h"

#include <string>

#include "engine/core/log.h"
#include "engine/res/templates.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/player_system.h"
#include "game/player/bullet_factory.h"
#include "game/world/bleed_factory.h"
#include "game/world/zombie.h"
#include "game/world/zombie1_factory.h"
#include "game/world/zombie2_factory.h"
#include "game/world/zombie3_factory.h"
#include "game/world/zombie_system.h"

namespace game {
namespace {

template <class Factory>
void CreatePool(engine::World& world, const char* name) {
    const std::string path = std::string("Prefabs/ObjectPools/") + name;
    engine::SceneObject* object = engine::InstantiateResource(world, path);
    if (!object) {
        engine::Log::Error("CreateObjectPools: no template at '" + path + "'");
        return;
    }
    object->SetName(name);
    // The factory goes on the instantiated template itself, because a zombie factory looks for its
    // pool on its own object.
    object->AddComponent<Factory>();
}

}  // namespace

void ZombieSpawning::CreateObjectPools(engine::World& world) {
    CreatePool<Zombie1Factory>(world, "Zombie1ObjectPool");
    CreatePool<Zombie2Factory>(world, "Zombie2ObjectPool");
    CreatePool<Zombie3Factory>(world, "Zombie3ObjectPool");
    CreatePool<BleedFactory>(world, "BleedObjectPool");
    CreatePool<BulletFactory>(world, "BulletObjectPool");
}

Zombie* ZombieSpawning::CreateZombie(Player* player, const glm::vec3& position, const ZombieReferencePtr& row) {
    if (!row) return nullptr;
    if (row->Model == Define::ZombieModel::Zombie1)
        return Zombie1Factory::Instance ? Zombie1Factory::Instance->CreateZombie1(player, position, row) : nullptr;
    if (row->Model == Define::ZombieModel::Zombie2)
        return Zombie2Factory::Instance ? Zombie2Factory::Instance->CreateZombie2(player, position, row) : nullptr;
    if (row->Model == Define::ZombieModel::Zombie3)
        return Zombie3Factory::Instance ? Zombie3Factory::Instance->CreateZombie3(player, position, row) : nullptr;
    return nullptr;
}

float ZombieSpawning::BornRange(const ZombieReference& row) {
    if (PlayerSystem::OverrideApplies(TuningOverride::ZombieBornRange))
        return static_cast<float>(PlayerSystem::ZombieBornRangeConfig);
    return static_cast<float>(row.BornRange);
}

int ZombieSpawning::CreateZombies(std::vector<ClientZombie>& zombies, Player* player) {
    engine::Transform* target = PlayerSystem::Target.Get();
    // With no target there is nothing to measure from; no entry is marked, so a later pass can
    // still create them.
    if (!target) return 0;
    const glm::vec3 from = target->Position();
    int created = 0;
    for (ClientZombie& entry : zombies) {
        if (entry.BeCreated || !entry.Reference) continue;
        const ZombieReference& row = *entry.Reference;
        const glm::vec3 at(static_cast<float>(row.X), 0, static_cast<float>(row.Z));
        // The range is inclusive, and the target's height counts because the point lies at y 0:
        // from (0, 0, 10) to (3, 0, 14) is 5, so a range of 5 creates the zombie.
        if (glm::distance(from, at) > BornRange(row)) continue;
        // Marked before the attempt, so an entry whose factory or pool yields nothing is not tried
        // again on the next pass.
        entry.BeCreated = true;
        // A row of an unknown model is marked created and makes nothing.
        if (Zombie* zombie = CreateZombie(player, at, entry.Reference)) {
            ZombieSystem::Add(*zombie);
            ++created;
        }
    }
    return created;
}

}  // namespace game
