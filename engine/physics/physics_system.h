// engine/physics/physics_system.h — trigger contacts. After every physics step's hooks it
// finds the pairs of colliders that overlap, at least one of them a trigger, and for each
// pair that did not overlap at the previous check delivers OnTriggerEntered to the
// components of both objects. Receivers filter by the other collider's layer themselves.
//
// Colliders join the system's list when enabled and leave when disabled or destroyed, so a
// step looks only at live colliders; its working lists are kept from step to step, so a
// steady step allocates nothing.
#pragma once

#include <utility>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_list.h"
#include "engine/scene/world.h"

namespace engine {

class PhysicsSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Physics;

    void OnPhysicsStep(World& world, float stepSeconds) override;
    void OnComponentDestroyed(Component& component) override;

    // Finds new overlaps of one collider with triggers (and of a trigger with anything) now,
    // as a character controller's move does.
    void CheckContactsOf(World& world, Collider& collider);

    // The solid colliders taking part now, but for those on `except`'s object, in the order
    // they joined, into `found` (cleared first): what a character controller's move may meet,
    // asked once for the whole move (nothing joins, leaves or changes kind during one).
    void Solids(const Collider* except, std::vector<Collider*>& found);
    // Solid colliders overlapping a shape (the character controller's query), into `found`
    // (cleared first).
    void SolidsOverlapping(const WorldShape& shape, const Collider* except, std::vector<Collider*>& found);
    std::vector<Collider*> SolidsOverlapping(World& world, const WorldShape& shape, const Collider* except);

    size_t ContactCount() const { return contacts.size(); }
    // The colliders taking part now (enabled, on active objects).
    size_t ColliderCount() const { return colliders.Count(); }

private:
    friend class Collider;
    using Pair = std::pair<const Collider*, const Collider*>;
    static Pair Key(const Collider* a, const Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    bool HadContact(const Pair& key) const;
    // Asks the cache for what a look at a collider reads, in two stages a few slots ahead of
    // the look (colliders lie all over the heap): first the collider, then, once that is in,
    // its object's active flag, its transform and the shape it keeps, when the look is for
    // colliders like it (`wanted`: triggers, solids or both).
    enum class Wanted { Any, Triggers, Solids };
    void PrefetchCollider(size_t slot) const;
    void PrefetchColliderParts(size_t slot, Wanted wanted) const;
    void Deliver(Collider& a, Collider& b);
    // Solids and SolidsOverlapping: every solid taking part but `except`'s, or only those
    // overlapping `shape` when there is one.
    void GatherSolids(const WorldShape* shape, const Collider* except, std::vector<Collider*>& found);

    struct Entry {
        Collider* collider;
        const WorldShape* shape;  // the collider's own, made for this step
        const SceneObject* object;  // the collider's, beside it: the sweep compares them
    };
    ComponentList<Collider> colliders;
    std::vector<Pair> contacts;  // overlapping at the last check, sorted
    // Working lists of a step, kept so that a steady step allocates nothing.
    std::vector<Entry> entries;
    // The entries' extents along z, in order of minZ (ties in the order the colliders joined):
    // the sweep moves these, not the shapes. The list is kept from step to step with each
    // span's collider, and things on the road move little in a step, so it comes to the next
    // step nearly in order and is put back in order by insertion, not sorted from scratch.
    struct Span {
        float minZ, maxZ;
        uint32_t entry;
        bool trigger;  // the collider's, this step: most pairs the sweep meets are two solids
        Collider* collider;  // nulled when it is destroyed between steps
    };
    void RefreshSpans();
    void OrderSpans();
    // Finds the overlapping pairs (into `overlapping`, when asked) and the new ones (into
    // `begun`), sweeping the spans in `order`.
    void Sweep(const std::vector<Span>& order, bool findOverlapping);
    // Whether a new contact's collider shares its span's minZ with another span.
    bool BegunAmongTies() const;
    std::vector<Span> spans;
    std::vector<Span> unordered;  // the entries' spans sorted from scratch, for ties
    uint32_t stepStamp = 0;  // moved on every step, marks the colliders that take part in it
    std::vector<Pair> overlapping;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
};

}  // namespace engine
