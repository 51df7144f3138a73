// game/pool/object_pool_exeception.h — the one failure of the pool library: a pool built
// without a factory has nothing to make its objects with.
#pragma once

#include <stdexcept>
#include <string>

namespace game::Com::ObjectPool::Pool {

// "Exception", spelled as the pool library has always named it.
class ObjectPoolExeception : public std::runtime_error {
public:
    explicit ObjectPoolExeception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game::Com::ObjectPool::Pool

namespace game {
using Com::ObjectPool::Pool::ObjectPoolExeception;
}  // namespace game
