#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace engine {
namespace {

struct Entry {
    Collider* collider;
    WorldShape shape;
    Ref<Collider> ref;
};

std::vector<Entry> Gather(World& world) {
    std::vector<Entry> entries;
    for (Collider* c : world.FindComponents<Collider>())
        if (c->Participates()) entries.push_back({c, c->Shape(), Ref<Collider>(c)});
    // Sweep along z, the road's axis, where things spread out the most.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.shape.boundsMin.z < b.shape.boundsMin.z; });
    return entries;
}

}  // namespace

void Collider::OnCreated() { GetWorld().GetSystem<PhysicsSystem>(); }

void PhysicsSystem::Deliver(Collider& a, Collider& b) {
    Ref<Collider> ra(&a), rb(&b);
    // Each side's components hear of the other side's collider.
    auto tell = [](Ref<Collider>& self, Ref<Collider>& other) {
        if (!self || !other) return;
        std::vector<Ref<Component>> receivers;
        for (auto& c : self->Object().Components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (!c || !c->IsActiveAndEnabled() || !other) continue;
            c->OnTriggerEntered(*other);
        }
    };
    tell(ra, rb);
    tell(rb, ra);
}

void PhysicsSystem::OnPhysicsStep(World& world, float) {
    std::vector<Entry> entries = Gather(world);
    std::set<Pair> now;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (size_t j = i + 1; j < entries.size(); ++j) {
            if (entries[j].shape.boundsMin.z > entries[i].shape.boundsMax.z) break;
            Entry& a = entries[i];
            Entry& b = entries[j];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->Object() == &b.collider->Object()) continue;
            if (!Overlap(a.shape, b.shape)) continue;
            const Pair key = Key(a.collider, b.collider);
            now.insert(key);
            if (!contacts.count(key)) begun.emplace_back(a.ref, b.ref);
        }
    }
    contacts = std::move(now);
    for (auto& [a, b] : begun)
        if (a && b && a->Participates() && b->Participates()) Deliver(*a, *b);
}

void PhysicsSystem::CheckContactsOf(World& world, Collider& collider) {
    if (!collider.Participates()) return;
    const WorldShape shape = collider.Shape();
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
    for (Collider* other : world.FindComponents<Collider>()) {
        if (other == &collider || !other->Participates() || &other->Object() == &collider.Object()) continue;
        if (!collider.isTrigger && !other->isTrigger) continue;
        if (!Overlap(shape, other->Shape())) continue;
        const Pair key = Key(&collider, other);
        if (contacts.insert(key).second) begun.emplace_back(Ref<Collider>(&collider), Ref<Collider>(other));
    }
    for (auto& [a, b] : begun)
        if (a && b) Deliver(*a, *b);
}

std::vector<Collider*> PhysicsSystem::SolidsOverlapping(World& world, const WorldShape& shape, const Collider* except) {
    std::vector<Collider*> found;
    for (Collider* c : world.FindComponents<Collider>()) {
        if (c == except || c->isTrigger || !c->Participates()) continue;
        if (except && &c->Object() == &except->Object()) continue;
        if (Overlap(shape, c->Shape())) found.push_back(c);
    }
    return found;
}

void PhysicsSystem::OnComponentDestroyed(Component& component) {
    const void* gone = &component;
    std::erase_if(contacts, [gone](const Pair& p) { return p.first == gone || p.second == gone; });
}

}  // namespace engine
