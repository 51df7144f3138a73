// game/pool/i_object_factory.h — how a pool makes, shows, hides and destroys its objects.
#pragma once

namespace game::Com::ObjectPool::Pool {

template <class T>
class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    virtual T CreateObject(bool doActive) = 0;
    virtual void DestroyObject(T t) = 0;
    virtual void ActivateObject(T t) = 0;
    virtual void UnActivateObject(T t) = 0;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::IObjectFactory;
}  // namespace game
