/*
 * Lends out pooled tracers: each call places one ahead of the muzzle, aims it at the zombie and
 * hands its Bullet to the wrapper, whose Restore() tells the pool when the flight is over.
 */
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
    SceneAutoRestoreObjectPool* own = SceneAutoRestoreObjectPool::OfFactory(*this, pool, reportedNoPool, "no tracers are");
    if (!own) return nullptr;
    SceneAutoRestoreObjectPool::Wrapper wrapper;
    engine::SceneObject* object = own->TakeObject(wrapper);
    if (!object) return nullptr;
    Bullet* bullet = object->GetComponent<Bullet>();
    if (!bullet) bullet = object->AddComponent<Bullet>();
    object->SetActive(true);
    // Must come before Init, which aims from where the object stands and clears the trail. A
    // muzzle at z 10 starts the tracer at z 12.
    object->GetTransform().SetPosition(position + glm::vec3(0, 0, 2));
    bullet->Init(zombie);
    wrapper->Restore(bullet);
    return bullet;
}

}  // namespace game
