// engine/core/recycling_allocator.h — an allocator for objects made and let go many times a
// second (tween states, pool wrappers, the life tokens of objects and components): with
// std::allocate_shared, the object and its shared count come from blocks given back by earlier
// ones of the same type, so once a game has run a while making one allocates nothing. For one
// thread's objects, as a world's are. `Kept` is the most blocks of a type it holds on to.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

template <class T, std::size_t Kept = 4096>
struct RecyclingAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = RecyclingAllocator<U, Kept>;
    };
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U, Kept>&) {}
    T* allocate(std::size_t n) {
        if (n == 1 && !FreeList().empty()) {
            void* block = FreeList().back();
            FreeList().pop_back();
            return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1 && FreeList().size() < Kept) {
            FreeList().push_back(p);
            return;
        }
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const RecyclingAllocator<U, Kept>&) const { return true; }

private:
    // Never destroyed: an object may be let go during the process's own ending. Room for all it
    // may keep from the start, so giving a block back never allocates.
    static std::vector<void*>& FreeList() {
        static thread_local std::vector<void*>* blocks = [] {
            auto* list = new std::vector<void*>();
            list->reserve(Kept);
            return list;
        }();
        return *blocks;
    }
};

}  // namespace engine
