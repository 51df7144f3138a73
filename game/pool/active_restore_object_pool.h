// game/pool/active_restore_object_pool.h — hands objects out wrapped, keeps the wrappers in
// hand-out order, and takes an object back by itself once its checker says so. The pool owns
// what it made, idle or handed out: Clear, or the pool's end, destroys both.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/recycling_allocator.h"
#include "game/pool/auto_restore_object.h"
#include "game/pool/base_object_pool.h"
#include "game/pool/i_auto_restore_object.h"
#include "game/pool/i_object_factory.h"
#include "game/pool/i_object_pool.h"
#include "game/pool/pool_object_state.h"

namespace game::Com::ObjectPool::Pool {

template <class T>
class ActiveRestoreObjectPool : public IObjectPool<AutoRestoreObjectPtr<T>> {
public:
    using Wrapper = AutoRestoreObjectPtr<T>;

    ActiveRestoreObjectPool(std::shared_ptr<IObjectFactory<T>> factory, int maxIdleCount)
        : baseObjectPool(factory, maxIdleCount), factory(std::move(factory)) {}
    ~ActiveRestoreObjectPool() override { Clear(); }
    ActiveRestoreObjectPool(const ActiveRestoreObjectPool&) = delete;
    ActiveRestoreObjectPool& operator=(const ActiveRestoreObjectPool&) = delete;

    Wrapper Take() override {
        // Wrappers come and go a shot (tracers, blood): their memory is used again.
        Wrapper wrapper = std::allocate_shared<AutoRestoreObject<T>>(
            engine::RecyclingAllocator<AutoRestoreObject<T>>(), baseObjectPool.Take());
        checkList.push_back(wrapper);
        return wrapper;
    }

    // Only a wrapper this pool handed out and has not taken back: a stale one names an object
    // that may be idle or out again with someone else.
    void Restore(Wrapper t) override {
        auto it = std::find(checkList.begin(), checkList.end(), t);
        if (it == checkList.end()) return;
        checkList.erase(it);
        baseObjectPool.Restore(t->Get());
    }

    // One walk in hand-out order. A wrapper leaves the list before its object is hidden, so
    // hooks that run meanwhile may take or give back without upsetting the walk. An object
    // destroyed elsewhere is dropped: no checker of it can ever answer.
    void CheckRestore() {
        for (size_t i = 0; i < checkList.size();) {
            const Wrapper& wrapper = checkList[i];  // not used once it leaves the list
            const T t = wrapper->Get();
            IAutoRestoreChecker* checker = wrapper->Restore();
            if (IsPoolObjectGone(t) || (checker && checker->Restore())) {
                checkList.erase(checkList.begin() + static_cast<std::ptrdiff_t>(i));
                baseObjectPool.Restore(t);
            } else {
                ++i;
            }
        }
    }

    void AddObject() override { baseObjectPool.AddObject(); }
    int IdleCount() const override { return baseObjectPool.IdleCount(); }
    int ActiveCount() const override { return baseObjectPool.ActiveCount(); }

    // Destroys the idle objects, then the handed-out ones in hand-out order. ActiveCount keeps
    // its value.
    void Clear() override {
        baseObjectPool.Clear();
        std::vector<Wrapper> handedOut = std::move(checkList);
        checkList.clear();
        for (const Wrapper& wrapper : handedOut) {
            T t = wrapper->Get();
            if (!IsPoolObjectGone(t)) factory->DestroyObject(std::move(t));
        }
    }

private:
    BaseObjectPool<T> baseObjectPool;
    std::vector<Wrapper> checkList;  // handed out, in hand-out order
    std::shared_ptr<IObjectFactory<T>> factory;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::ActiveRestoreObjectPool;
}  // namespace game
