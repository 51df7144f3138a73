// game/pool/active_restore_object_pool.h — hands objects out wrapped, keeps the wrappers in
// hand-out order, and takes an object back by itself once its checker says so. The pool owns
// what it made, idle or handed out: Clear, or the pool's end, destroys both.
#pragma once

#include <cstddef>
#include <cstdint>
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
        Handed wrapper = std::allocate_shared<AutoRestoreObject<T>>(
            engine::RecyclingAllocator<AutoRestoreObject<T>>(), baseObjectPool.Take());
        wrapper->slot = checkList.size();
        checkList.push_back(wrapper);
        return wrapper;
    }

    // Only a wrapper this pool handed out and has not taken back: a stale one names an object
    // that may be idle or out again with someone else. Its place in the list says where it is,
    // so giving back looks through nothing.
    void Restore(Wrapper t) override {
        auto* wrapper = dynamic_cast<AutoRestoreObject<T>*>(t.get());
        if (!wrapper || wrapper->slot >= checkList.size() || checkList[wrapper->slot].get() != wrapper) return;
        GiveBack(wrapper->slot);
        CloseUp();
    }

    // One walk in hand-out order. A wrapper leaves the list before its object is hidden, so
    // hooks that run meanwhile may take or give back without upsetting the walk. An object
    // destroyed elsewhere is dropped: no checker of it can ever answer.
    void CheckRestore() {
        ++walking;
        // The wrappers and their checkers lie all over the heap: each is asked for a few
        // steps ahead, so their misses overlap.
        constexpr size_t WrapperAhead = 4, CheckerAhead = 2;
        for (size_t i = 0; i < checkList.size(); ++i) {
            if (i + WrapperAhead < checkList.size())
                if (const auto* ahead = checkList[i + WrapperAhead].get()) __builtin_prefetch(ahead);
            if (i + CheckerAhead < checkList.size())
                if (const auto* ahead = checkList[i + CheckerAhead].get()) ahead->PrefetchChecker();
            const AutoRestoreObject<T>* wrapper = checkList[i].get();
            if (!wrapper) continue;
            IAutoRestoreChecker* checker = wrapper->Restore();
            if (IsPoolObjectGone(wrapper->Object()) || (checker && checker->Restore())) GiveBack(i);
        }
        --walking;
        CloseUp();
    }

    void AddObject() override { baseObjectPool.AddObject(); }
    int IdleCount() const override { return baseObjectPool.IdleCount(); }
    int ActiveCount() const override { return baseObjectPool.ActiveCount(); }

    // Destroys the idle objects, then the handed-out ones in hand-out order. ActiveCount keeps
    // its value.
    void Clear() override {
        baseObjectPool.Clear();
        std::vector<Handed> handedOut = std::move(checkList);
        checkList.clear();
        holes = 0;
        for (const Handed& wrapper : handedOut) {
            if (!wrapper) continue;
            wrapper->slot = SIZE_MAX;
            T t = wrapper->Object();
            if (!IsPoolObjectGone(t)) factory->DestroyObject(std::move(t));
        }
    }

private:
    using Handed = std::shared_ptr<AutoRestoreObject<T>>;

    // Takes the wrapper at `slot` off the list (its place stays empty until CloseUp), then gives
    // its object back.
    void GiveBack(size_t slot) {
        Handed wrapper = std::move(checkList[slot]);
        wrapper->slot = SIZE_MAX;
        ++holes;
        baseObjectPool.GiveBack(wrapper->Object());
    }
    // Closes the places of wrappers that came back, keeping the order; not while a walk is on.
    void CloseUp() {
        if (walking || holes == 0) return;
        size_t kept = 0;
        for (size_t i = 0; i < checkList.size(); ++i) {
            if (!checkList[i]) continue;
            checkList[i]->slot = kept;
            if (kept != i) checkList[kept] = std::move(checkList[i]);
            ++kept;
        }
        checkList.resize(kept);
        holes = 0;
    }

    BaseObjectPool<T> baseObjectPool;
    std::vector<Handed> checkList;  // handed out, in hand-out order; null: came back since CloseUp
    size_t holes = 0;
    int walking = 0;  // CheckRestore walks under way (a hook may start another)
    std::shared_ptr<IObjectFactory<T>> factory;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::ActiveRestoreObjectPool;
}  // namespace game
