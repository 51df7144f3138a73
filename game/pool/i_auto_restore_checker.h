// game/pool/i_auto_restore_checker.h — what a handed-out object answers when its pool asks
// whether it may come back (a zombie that has sunk, a tracer that has arrived).
#pragma once

#include <memory>

#include "engine/core/recycling_allocator.h"

namespace game::Com::ObjectPool::Pool {

class IAutoRestoreChecker {
public:
    IAutoRestoreChecker() = default;
    // A copy is another checker: it gets a life of its own.
    IAutoRestoreChecker(const IAutoRestoreChecker&) {}
    IAutoRestoreChecker& operator=(const IAutoRestoreChecker&) { return *this; }
    virtual ~IAutoRestoreChecker() = default;

    // True: the object may go back to its pool now.
    virtual bool Restore() const = 0;

    // Expires when this checker is destroyed. Checkers are mostly components that die with
    // their scene object, so a wrapper holding one keeps this instead of trusting a pointer.
    std::weak_ptr<const void> CheckerLife() const { return life; }
    // Where that life is kept, for a walk to ask the cache for ahead of reading it.
    const void* CheckerLifeAddress() const { return life.get(); }

private:
    // Every zombie, bullet and blood burst has one: their blocks are used again.
    std::shared_ptr<const void> life = std::allocate_shared<char>(engine::RecyclingAllocator<char>());
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::IAutoRestoreChecker;
}  // namespace game
