#include "game/player/bleed_factory.h"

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
    // A pool added after the factory is found on first use.
    if (!pool) pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>());
    SceneAutoRestoreObjectPool* own = pool.Get();
    if (!own) {
        // Once per factory: every hit would repeat it.
        if (!reportedNoPool)
            engine::Log::Error("BleedFactory on '" + Object().Path() +
                               "': no SceneAutoRestoreObjectPool on its object; no blood is shown");
        reportedNoPool = true;
        return nullptr;
    }
    SceneAutoRestoreObjectPool::Wrapper wrapper = own->Take();
    engine::SceneObject* object = wrapper->Get().Get();
    if (!object) {
        // The pool has nothing to copy (it logged why): give the empty hand-out straight back.
        own->Restore(wrapper);
        return nullptr;
    }
    Bleed* burst = object->GetComponent<Bleed>();
    if (!burst) burst = object->AddComponent<Bleed>();
    object->SetActive(true);
    burst->Init(zombie, headShotType);
    object->GetTransform().SetPosition(zombie.Position() + glm::vec3(0, 2, 0));
    wrapper->Restore(burst);
    return burst;
}

}  // namespace game
