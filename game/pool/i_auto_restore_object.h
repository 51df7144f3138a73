// game/pool/i_auto_restore_object.h — a handed-out object together with the checker that says
// when it may go back. Pools hand wrappers out as shared pointers, so one kept after its object
// came back (or after its pool went) is still safe to read.
#pragma once

#include <memory>

#include "game/pool/i_auto_restore_checker.h"

namespace game::Com::ObjectPool::Pool {

template <class T>
class IAutoRestoreObject {
public:
    virtual ~IAutoRestoreObject() = default;
    // The checker, or nullptr when none is set or it has been destroyed.
    virtual IAutoRestoreChecker* Restore() const = 0;
    // Not owned: the wrapper stops answering with it once it is destroyed. nullptr clears it.
    virtual void Restore(IAutoRestoreChecker* checker) = 0;
    virtual T Get() const = 0;
};

template <class T>
using AutoRestoreObjectPtr = std::shared_ptr<IAutoRestoreObject<T>>;

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::AutoRestoreObjectPtr;
using Com::ObjectPool::Pool::IAutoRestoreObject;
}  // namespace game
