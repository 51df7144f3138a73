// game/pool/pool_object_state.h — whether a pooled object is still there. Pools of scene
// objects hold safe handles that read empty once the object is destroyed by someone else (a
// scene load); such an object is dropped, never reused or handed out.
#pragma once

#include <concepts>
#include <cstddef>

namespace game::Com::ObjectPool::Pool {

// Handles and pointers: they test false when empty and compare with nullptr.
template <class T>
concept NullableHandle = requires(const T& t) {
    static_cast<bool>(t);
    { t == nullptr } -> std::convertible_to<bool>;
};

template <class T>
bool IsPoolObjectGone(const T& t) {
    if constexpr (NullableHandle<T>)
        return !static_cast<bool>(t);
    else
        return false;
}

}  // namespace game::Com::ObjectPool::Pool
