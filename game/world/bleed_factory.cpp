#include "game/world/bleed_factory.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"

namespace game {

void BleedFactory::OnCreated() {
    pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>());
    Instance = engine::Ref<BleedFactory>(this);
}

void BleedFactory::OnDestroyed() {
    if (SceneAutoRestoreObjectPool* own = pool.Get()) own->Clear();
    if (Instance.Get() == this) Instance.Reset();
}

Bleed* BleedFactory::CreateBleed(engine::Transform& zombie, int headShotType) {
    SceneAutoRestoreObjectPool* own = SceneAutoRestoreObjectPool::OfFactory(*this, pool, reportedNoPool, "no blood is");
    if (!own) return nullptr;
    SceneAutoRestoreObjectPool::Wrapper wrapper;
    engine::SceneObject* object = own->TakeObject(wrapper);
    if (!object) return nullptr;
    Bleed* burst = object->GetComponent<Bleed>();
    if (!burst) burst = object->AddComponent<Bleed>();
    object->SetActive(true);
    burst->Init(zombie, headShotType);
    object->GetTransform().SetPosition(zombie.Position() + glm::vec3(0, 2, 0));
    wrapper->Restore(burst);
    return burst;
}

}  // namespace game
