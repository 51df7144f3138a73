// game/pool/i_active_restore_object_pool.h — a pool that hands out wrapped objects and takes
// them back by itself once their checkers say so.
#pragma once

#include "game/pool/i_auto_restore_object.h"
#include "game/pool/i_object_pool.h"

namespace game::Com::ObjectPool::Pool {

template <class T>
class IActiveRestoreObjectPool : public IObjectPool<AutoRestoreObjectPtr<T>> {
public:
    // Gives back every handed-out object whose checker answers true.
    virtual void CheckRestore() = 0;
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::IActiveRestoreObjectPool;
}  // namespace game
