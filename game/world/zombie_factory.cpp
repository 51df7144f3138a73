/*
 * Takes a zombie object from the pool beside the factory, places and names it, and makes sure it
 * carries an initialised Zombie. The pool is looked up on creation and cleared on destruction, so
 * factory and pool must sit on the same object.
 */
#include "game/world/zombie_factory.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/world/zombie.h"

namespace game {

void ZombieFactory::OnCreated() { pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>()); }

void ZombieFactory::OnDestroyed() {
    if (pool) pool->Clear();
}

Zombie* ZombieFactory::CreateZombie(Player* player, const glm::vec3& position, const ZombieReferencePtr& reference) {
    SceneAutoRestoreObjectPool* own = SceneAutoRestoreObjectPool::OfFactory(*this, pool, reportedNoPool, "no zombie is");
    if (!own) return nullptr;
    SceneAutoRestoreObjectPool::Wrapper wrapper;
    engine::SceneObject* object = own->TakeObject(wrapper);
    if (!object) {
        engine::Log::Error(TypeName() + " on '" + Object().Path() + "': its pool made no zombie");
        return nullptr;
    }
    object->SetActive(true);
    engine::Transform& t = object->GetTransform();
    // Hidden below the road until its idle kind lifts it.
    t.SetPosition({position.x, -5.0f, position.z});
    t.SetLocalEulerAngles({0, 180, 0});
    // Without a reference the object keeps the name it had, though Init still runs; model
    // "Zombie1" with ID 7 gives "Zombie1_7".
    if (reference) object->SetName(reference->Model + "_" + std::to_string(reference->ID));
    Zombie* zombie = object->GetComponent<Zombie>();
    // A pooled object may already carry a Zombie, so one is added only when absent.
    if (!zombie) zombie = object->AddComponent<Zombie>();
    zombie->Init(player, reference);
    wrapper->Restore(zombie);
    return zombie;
}

}  // namespace game
