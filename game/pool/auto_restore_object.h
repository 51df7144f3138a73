// game/pool/auto_restore_object.h — the wrapper a pool hands out: the object and, once the
// taker sets it, the checker that says when it may go back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "game/pool/i_auto_restore_object.h"

namespace game::Com::ObjectPool::Pool {

template <class T>
class AutoRestoreObject final : public IAutoRestoreObject<T> {
public:
    explicit AutoRestoreObject(T t) : t(std::move(t)) {}

    IAutoRestoreChecker* Restore() const override { return restoreLife.expired() ? nullptr : restore; }
    void Restore(IAutoRestoreChecker* checker) override {
        restore = checker;
        restoreLife = checker ? checker->CheckerLife() : std::weak_ptr<const void>();
        restoreLifeAt = checker ? checker->CheckerLifeAddress() : nullptr;
    }
    T Get() const override { return t; }
    // The pool's own look at the object, without a copy of its handle.
    const T& Object() const { return t; }
    // Asks the cache for the checker a walk is about to ask (they lie all over the heap).
    void PrefetchChecker() const {
        if (!restore) return;
        __builtin_prefetch(restoreLifeAt);  // beside its count, which says if it still lives
        __builtin_prefetch(restore);
    }

private:
    template <class>
    friend class ActiveRestoreObjectPool;

    T t;
    size_t slot = SIZE_MAX;  // its place in the pool's check list while it is out
    IAutoRestoreChecker* restore = nullptr;
    std::weak_ptr<const void> restoreLife;  // expired: no checker, or it is gone
    const void* restoreLifeAt = nullptr;     // only ever prefetched: the block stays while restoreLife does
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::AutoRestoreObject;
}  // namespace game
