#include "game/player/bullet_factory.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

void BulletFactory::OnCreated() {
    pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>());
    Instance = engine::Ref<BulletFactory>(this);
}

void BulletFactory::OnDestroyed() {
    // The battle's tweens end with it: none may run on into the next scene's first frames.
    engine::tween::KillAll(GetWorld());
    if (SceneAutoRestoreObjectPool* own = pool.Get()) own->Clear();
    if (Instance.Get() == this) Instance.Reset();
}

Bullet* BulletFactory::CreateBullet(glm::vec3 position, engine::Transform& zombie) {
    // A pool added after the factory is found on first use.
    if (!pool) pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>());
    SceneAutoRestoreObjectPool* own = pool.Get();
    if (!own) {
        // Once per factory: a machine gun would repeat it ten times a second.
        if (!reportedNoPool)
            engine::Log::Error("BulletFactory on '" + Object().Path() +
                               "': no SceneAutoRestoreObjectPool on its object; no tracers are shown");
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
    Bullet* bullet = object->GetComponent<Bullet>();
    if (!bullet) bullet = object->AddComponent<Bullet>();
    object->SetActive(true);
    object->GetTransform().SetPosition(position + glm::vec3(0, 0, 2));
    bullet->Init(zombie);
    wrapper->Restore(bullet);
    return bullet;
}

}  // namespace game
