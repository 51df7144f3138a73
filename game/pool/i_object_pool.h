// game/pool/i_object_pool.h — a pool of reusable objects: take one, give it back, fill ahead.
#pragma once

namespace game::Com::ObjectPool::Pool {

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual T Take() = 0;
    virtual void Restore(T t) = 0;
    // One more idle object, made in advance, while there is room for it.
    virtual void AddObject() = 0;
    virtual int IdleCount() const = 0;
    // Objects handed out and not given back.
    virtual int ActiveCount() const = 0;
    virtual void Clear() = 0;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::IObjectPool;
}  // namespace game
