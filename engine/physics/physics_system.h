// engine/physics/physics_system.h — trigger contacts. After every physics step's hooks it
// finds the pairs of colliders that overlap, at least one of them a trigger, and for each
// pair that did not overlap at the previous check delivers OnTriggerEntered to the
// components of both objects. Receivers filter by the other collider's layer themselves.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace engine {

class PhysicsSystem final : public WorldSystem {
public:
    void OnPhysicsStep(World& world, float stepSeconds) override;
    void OnComponentDestroyed(Component& component) override;

    // Finds new overlaps of one collider with triggers (and of a trigger with anything) now,
    // as a character controller's move does.
    void CheckContactsOf(World& world, Collider& collider);

    // Solid colliders overlapping a shape (the character controller's query).
    std::vector<Collider*> SolidsOverlapping(World& world, const WorldShape& shape, const Collider* except);

    size_t ContactCount() const { return contacts.size(); }

private:
    using Pair = std::pair<const Collider*, const Collider*>;
    static Pair Key(const Collider* a, const Collider* b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    void Deliver(Collider& a, Collider& b);

    std::set<Pair> contacts;  // overlapping at the last check
};

}  // namespace engine
