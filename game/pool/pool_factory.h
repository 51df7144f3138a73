// game/pool/pool_factory.h — what the battle's factories of pooled effects share: each hands out
// one kind of object (`Item`, a component of the pooled copy) from the pool on its own object,
// is its kind's Instance while it lives, and destroys its pool's copies when it goes with the
// battle scene. BleedFactory and BulletFactory are made of it:
//   class BleedFactory final : public PoolFactory<BleedFactory, Bleed> { … };
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/pool/scene_auto_restore_object_pool.h"

namespace game {

template <class Self, class Item>
class PoolFactory : public engine::Component {
public:
    // The factory of the present battle; empty before one is made and once it is gone.
    static inline engine::Ref<Self> Instance;

    SceneAutoRestoreObjectPool* Pool() const { return pool.Get(); }

protected:
    void OnCreated() override {
        pool = engine::Ref<SceneAutoRestoreObjectPool>(GetComponent<SceneAutoRestoreObjectPool>());
        Instance = engine::Ref<Self>(static_cast<Self*>(this));
    }
    void OnDestroyed() override {
        if (SceneAutoRestoreObjectPool* own = pool.Get()) own->Clear();
        if (Instance.Get() == this) Instance.Reset();
    }

    // A copy from the pool with its Item, shown, set up by `place(object, item)` before the pool
    // is told it is out; nullptr when there is none (no pool on this object is said once, as
    // "`missing` shown").
    template <class Place>
    Item* Take(const char* missing, Place&& place) {
        SceneAutoRestoreObjectPool* own = SceneAutoRestoreObjectPool::OfFactory(*this, pool, reportedNoPool, missing);
        if (!own) return nullptr;
        SceneAutoRestoreObjectPool::Wrapper wrapper;
        engine::SceneObject* object = own->TakeObject(wrapper);
        if (!object) return nullptr;
        Item* item = object->GetComponent<Item>();
        if (!item) item = object->AddComponent<Item>();
        object->SetActive(true);
        place(*object, *item);
        wrapper->Restore(item);
        return item;
    }

private:
    engine::Ref<SceneAutoRestoreObjectPool> pool;
    bool reportedNoPool = false;
};

}  // namespace game
