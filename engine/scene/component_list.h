// engine/scene/component_list.h — the list a system keeps of the components it serves
// (colliders, animators, renderers): they join when enabled and leave when disabled or
// destroyed, so a frame walks exactly what is live instead of scanning the world.
//
// Order is the order of joining. Leaving clears the slot; the holes are closed by Compact(),
// which the system calls where no walk is under way, so a component may leave (or another
// join) while the list is being walked. Joining and leaving allocate nothing once the list
// has grown to its working size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

template <class T>
class ComponentList {
public:
    // Joins at the end; nothing when it is in the list already.
    void Add(T* item) {
        Component& c = *item;
        if (c.systemSlot != SIZE_MAX) return;
        c.systemSlot = items.size();
        items.push_back(item);
    }
    // Leaves; nothing when it is not in the list.
    void Remove(T* item) {
        Component& c = *item;
        if (c.systemSlot == SIZE_MAX || c.systemSlot >= items.size() || items[c.systemSlot] != item) return;
        items[c.systemSlot] = nullptr;
        if (c.systemSlot < firstHole) firstHole = c.systemSlot;
        c.systemSlot = SIZE_MAX;
        ++holes;
    }
    bool Contains(const T* item) const {
        const Component& c = *item;
        return c.systemSlot < items.size() && items[c.systemSlot] == item;
    }
    // Closes the holes left by components that left, keeping the order. Only what lies past
    // the first hole moves: a level's thousands of still meshes come first, and what comes and
    // goes (bullets, pooled zombies) joins after them.
    void Compact() {
        if (holes == 0) return;
        size_t kept = firstHole;
        for (size_t i = firstHole; i < items.size(); ++i) {
            T* item = items[i];
            if (!item) continue;
            static_cast<Component&>(*item).systemSlot = kept;
            items[kept++] = item;
        }
        items.resize(kept);
        holes = 0;
        firstHole = SIZE_MAX;
    }
    // Entries may be null (a component that left since the last Compact).
    size_t Slots() const { return items.size(); }
    T* At(size_t slot) const { return items[slot]; }
    size_t Count() const { return items.size() - holes; }

    // Every member, skipping the holes; members may leave or join during the walk.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (T* item = items[i]) visit(*item);
    }

private:
    std::vector<T*> items;
    size_t holes = 0;
    size_t firstHole = SIZE_MAX;  // the lowest slot emptied since the last Compact
};

}  // namespace engine
