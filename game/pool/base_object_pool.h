// game/pool/base_object_pool.h — a pool of idle objects, reused oldest first. The idle list
// is bounded (an object given back to a full list is destroyed); what is handed out is only
// counted. The pool owns its idle objects: Clear, or the pool's end, destroys them.
#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <utility>
#include <vector>

#include "game/pool/i_object_factory.h"
#include "game/pool/i_object_pool.h"
#include "game/pool/object_pool_exeception.h"
#include "game/pool/pool_object_state.h"

namespace game::Com::ObjectPool::Pool {

template <class T>
class BaseObjectPool : public IObjectPool<T> {
public:
    BaseObjectPool(std::shared_ptr<IObjectFactory<T>> factory, int maxIdleCount)
        : factory(std::move(factory)), maxIdleCount(maxIdleCount) {
        if (!this->factory) throw ObjectPoolExeception("factory can not be null");
    }
    ~BaseObjectPool() override { Clear(); }
    BaseObjectPool(const BaseObjectPool&) = delete;
    BaseObjectPool& operator=(const BaseObjectPool&) = delete;

    T Take() override {
        // The oldest idle object still there; those destroyed elsewhere ahead of it are dropped.
        auto oldest = std::find_if(pools.begin(), pools.end(), [](const T& t) { return !IsPoolObjectGone(t); });
        if (oldest != pools.end()) {
            // Off the list before it is shown, in case its hooks come back to the pool.
            T t = std::move(*oldest);
            pools.erase(pools.begin(), oldest + 1);
            factory->ActivateObject(t);
            ++activeCount;
            return t;
        }
        pools.clear();
        T t = factory->CreateObject(true);
        ++activeCount;
        return t;
    }

    void Restore(T t) override {
        // Already idle: it is back; idling it twice would hand it out twice.
        if (IsIdle(t)) return;
        GiveBack(std::move(t));
    }

    // Restore for an object known to be out (its hand-out is in the caller's hands): no look
    // through the idle list for it.
    void GiveBack(T t) {
        --activeCount;
        if (IsPoolObjectGone(t)) return;  // destroyed elsewhere: nothing to keep or destroy
        if (!HasRoom()) DropGone();
        if (HasRoom()) {
            factory->UnActivateObject(t);
            pools.push_back(std::move(t));
        } else {
            factory->DestroyObject(std::move(t));
        }
    }

    void AddObject() override {
        if (!HasRoom()) DropGone();
        if (!HasRoom()) return;
        T t = factory->CreateObject(false);
        if (!IsPoolObjectGone(t)) pools.push_back(std::move(t));
    }

    int IdleCount() const override {
        return static_cast<int>(std::count_if(pools.begin(), pools.end(), [](const T& t) { return !IsPoolObjectGone(t); }));
    }
    int ActiveCount() const override { return activeCount; }

    // Destroys the idle objects; what is handed out stays counted.
    void Clear() override {
        std::vector<T> idle = std::move(pools);
        pools.clear();
        for (T& t : idle)
            if (!IsPoolObjectGone(t)) factory->DestroyObject(std::move(t));
    }

private:
    // Counting what may have been destroyed elsewhere too: when this says there is room, there
    // is; when it says there is none, DropGone tells.
    bool HasRoom() const { return static_cast<int>(pools.size()) < maxIdleCount; }
    void DropGone() {
        std::erase_if(pools, [](const T& t) { return IsPoolObjectGone(t); });
    }
    bool IsIdle(const T& t) const {
        if constexpr (std::equality_comparable<T>)
            return !IsPoolObjectGone(t) && std::find(pools.begin(), pools.end(), t) != pools.end();
        else
            return false;
    }

    // Idle, oldest first; it may hold objects destroyed elsewhere, which are never handed out.
    // A short list whose room is kept: taking from its front moves a few handles, where a queue
    // would allocate as objects cycle through it.
    std::vector<T> pools;
    std::shared_ptr<IObjectFactory<T>> factory;
    int maxIdleCount;
    int activeCount = 0;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::BaseObjectPool;
}  // namespace game
