#include "engine/physics/physics_system.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

void Collider::OnEnabled() { GetWorld().GetSystem<PhysicsSystem>().colliders.Add(this); }
void Collider::OnDisabled() {
    if (auto* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->colliders.Remove(this);
}

bool PhysicsSystem::HadContact(const Pair& key) const {
    return std::binary_search(contacts.begin(), contacts.end(), key);
}

void PhysicsSystem::Deliver(Collider& a, Collider& b) {
    Ref<Collider> ra(&a), rb(&b);
    // Each side's components hear of the other side's collider.
    // The receivers are taken first: a receiver may add or remove components. An object's
    // handful of components fits in the inline list, so a contact costs no allocation (a
    // crowd of zombies touches all the time).
    auto tell = [](Ref<Collider>& self, Ref<Collider>& other) {
        if (!self || !other) return;
        constexpr size_t InlineCount = 16;
        std::array<Ref<Component>, InlineCount> inlineReceivers;
        std::vector<Ref<Component>> moreReceivers;
        size_t count = 0;
        for (auto& c : self->Object().Components()) {
            if (count < InlineCount)
                inlineReceivers[count] = Ref<Component>(c.get());
            else
                moreReceivers.emplace_back(c.get());
            ++count;
        }
        const auto call = [&other](const Ref<Component>& r) {
            Component* c = r.Get();
            if (!c || !c->IsActiveAndEnabled() || !other) return;
            c->OnTriggerEntered(*other);
        };
        for (size_t i = 0; i < std::min(count, InlineCount); ++i) call(inlineReceivers[i]);
        for (const auto& r : moreReceivers) call(r);
    };
    tell(ra, rb);
    tell(rb, ra);
}

void PhysicsSystem::OnPhysicsStep(World&, float) {
    colliders.Compact();
    entries.clear();
    spans.clear();
    colliders.ForEach([&](Collider& c) {
        if (!c.Participates()) return;
        const Entry& e = entries.emplace_back(Entry{&c, &c.Shape()});
        spans.push_back({e.shape->boundsMin.z, e.shape->boundsMax.z, static_cast<uint32_t>(entries.size() - 1)});
    });
    // Sweep along z, the road's axis, where things spread out the most.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.minZ < b.minZ; });
    overlapping.clear();
    begun.clear();
    for (size_t i = 0; i < spans.size(); ++i) {
        for (size_t j = i + 1; j < spans.size(); ++j) {
            if (spans[j].minZ > spans[i].maxZ) break;
            Entry& a = entries[spans[i].entry];
            Entry& b = entries[spans[j].entry];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->Object() == &b.collider->Object()) continue;
            if (!Overlap(*a.shape, *b.shape)) continue;
            const Pair key = Key(a.collider, b.collider);
            overlapping.push_back(key);
            if (!HadContact(key)) begun.emplace_back(Ref<Collider>(a.collider), Ref<Collider>(b.collider));
        }
    }
    std::sort(overlapping.begin(), overlapping.end());
    contacts.swap(overlapping);
    // Receivers may move things and check contacts of their own; those keep their own list.
    for (size_t i = 0; i < begun.size(); ++i) {
        auto [a, b] = begun[i];
        if (a && b && a->Participates() && b->Participates()) Deliver(*a, *b);
    }
}

void PhysicsSystem::CheckContactsOf(World&, Collider& collider) {
    if (!collider.Participates()) return;
    const WorldShape& shape = collider.Shape();
    // Contacts found here are delivered at once, and a receiver may move something that looks
    // for its own: each look keeps its own short list, in place while it is short.
    constexpr size_t InlineCount = 8;
    std::array<std::pair<Ref<Collider>, Ref<Collider>>, InlineCount> inlineFound;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> moreFound;
    size_t count = 0;
    for (size_t i = 0; i < colliders.Slots(); ++i) {
        Collider* other = colliders.At(i);
        if (!other || other == &collider || !other->Participates() || &other->Object() == &collider.Object()) continue;
        if (!collider.isTrigger && !other->isTrigger) continue;
        if (!Overlap(shape, other->Shape())) continue;
        const Pair key = Key(&collider, other);
        auto at = std::lower_bound(contacts.begin(), contacts.end(), key);
        if (at != contacts.end() && *at == key) continue;
        contacts.insert(at, key);
        if (count < InlineCount)
            inlineFound[count] = {Ref<Collider>(&collider), Ref<Collider>(other)};
        else
            moreFound.emplace_back(Ref<Collider>(&collider), Ref<Collider>(other));
        ++count;
    }
    const auto deliver = [this](std::pair<Ref<Collider>, Ref<Collider>>& pair) {
        if (pair.first && pair.second) Deliver(*pair.first, *pair.second);
    };
    for (size_t i = 0; i < std::min(count, InlineCount); ++i) deliver(inlineFound[i]);
    for (auto& pair : moreFound) deliver(pair);
}

void PhysicsSystem::SolidsOverlapping(const WorldShape& shape, const Collider* except, std::vector<Collider*>& found) {
    found.clear();
    colliders.ForEach([&](Collider& c) {
        if (&c == except || c.isTrigger || !c.Participates()) return;
        if (except && &c.Object() == &except->Object()) return;
        if (Overlap(shape, c.Shape())) found.push_back(&c);
    });
}

std::vector<Collider*> PhysicsSystem::SolidsOverlapping(World&, const WorldShape& shape, const Collider* except) {
    std::vector<Collider*> found;
    SolidsOverlapping(shape, except, found);
    return found;
}

void PhysicsSystem::OnComponentDestroyed(Component& component) {
    if (!(component.SystemParts() & Component::ColliderPart)) return;
    const void* gone = &component;
    std::erase_if(contacts, [gone](const Pair& p) { return p.first == gone || p.second == gone; });
    colliders.Remove(static_cast<Collider*>(&component));
}

}  // namespace engine
