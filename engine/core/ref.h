// engine/core/ref.h — safe references: a handle to a scene object or component that reads
// as empty once its target has been destroyed. Game code keeps these, never raw pointers,
// across frames.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

// Shared between a destroyable thing and every handle to it; cleared when it is destroyed.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live target (or nullptr). T must expose Life() (SceneObject and Component do).
    Ref(T* target) : ptr(target) {
        if (target) token = target->Life();
    }
    // Up-casts between related component types.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : token(other.Token()), ptr(other.Get()) {}

    T* Get() const { return token && token->alive ? ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        token.reset();
        ptr = nullptr;
    }

    // Equal when they name the same target; two empty handles are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    const std::shared_ptr<LifeToken>& Token() const { return token; }

private:
    std::shared_ptr<LifeToken> token;
    T* ptr = nullptr;
};

// Down-cast a handle; empty when the target is gone or of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
