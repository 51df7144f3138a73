#include "engine/physics/physics_system.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

void Collider::OnEnabled() { GetWorld().GetSystem<PhysicsSystem>().colliders.Add(this); }
void Collider::OnDisabled() {
    // Without a physics system there is no list to leave.
    if (auto* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->colliders.Remove(this);
}

bool PhysicsSystem::HadContact(const Pair& key) const {
    return std::binary_search(contacts.begin(), contacts.end(), key);
}

void PhysicsSystem::PrefetchCollider(size_t slot) const {
    if (slot >= colliders.Slots()) return;
    if (const Collider* c = colliders.At(slot)) {
        __builtin_prefetch(c);
        __builtin_prefetch(&c->isTrigger);
    }
}

void PhysicsSystem::PrefetchColliderParts(size_t slot, Wanted wanted) const {
    if (slot >= colliders.Slots()) return;
    if (const Collider* c = colliders.At(slot)) {
        if (wanted != Wanted::Any && c->isTrigger != (wanted == Wanted::Triggers)) return;
        c->Object().PrefetchActive();
        c->Object().GetTransform().PrefetchLocal();
        __builtin_prefetch(&c->kept.boundsMin);
        __builtin_prefetch(&c->keptVersion);
    }
}

void PhysicsSystem::Deliver(Collider& a, Collider& b) {
    Ref<Collider> ra(&a), rb(&b);
    // Each side's components hear of the other side's collider.
    // The receivers are taken first: a receiver may add or remove components. An object's
    // handful of components fits in the inline list, so a contact costs no allocation (a
    // crowd of zombies touches all the time).
    auto tell = [](Ref<Collider>& self, Ref<Collider>& other) {
        // Checked for each side, since the first side's receivers may have destroyed either
        // collider.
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
            // Checked just before each call, because an earlier receiver may have destroyed or
            // disabled this one, or destroyed the other collider.
            if (!c || !c->IsActiveAndEnabled() || !other) return;
            c->OnTriggerEntered(*other);
        };
        for (size_t i = 0; i < std::min(count, InlineCount); ++i) call(inlineReceivers[i]);
        for (const auto& r : moreReceivers) call(r);
    };
    tell(ra, rb);
    tell(rb, ra);
}

void PhysicsSystem::RefreshSpans() {
    // The spans of the last step's colliders that still take part, with this step's extents
    // and entries; then those that joined since, at the end, in the order they joined.
    size_t kept = 0;
    for (const Span& old : spans) {
        Collider* c = old.collider;
        if (!c || c->sweepStamp != stepStamp) continue;
        const WorldShape& shape = *entries[c->sweepEntry].shape;
        spans[kept++] = {shape.boundsMin.z, shape.boundsMax.z, c->sweepEntry, c->isTrigger, c};
        c->sweepSpan = static_cast<uint32_t>(kept - 1);
    }
    spans.resize(kept);
    for (uint32_t e = 0; e < entries.size(); ++e) {
        Collider* c = entries[e].collider;
        if (c->sweepSpan != UINT32_MAX) continue;  // kept from the last step
        spans.push_back({entries[e].shape->boundsMin.z, entries[e].shape->boundsMax.z, e, c->isTrigger, c});
    }
}

void PhysicsSystem::OrderSpans() {
    // Spans that share a minZ stay in the order their colliders joined (the entries' order),
    // so contacts are found, and delivered, in the same order on every run.
    const auto before = [](const Span& a, const Span& b) { return a.minZ < b.minZ || (a.minZ == b.minZ && a.entry < b.entry); };
    // Insertion, while the spans are nearly in order; a list far from it (a level's first
    // step, a crowd let out of its pools at once) is sorted instead.
    const size_t budget = 8 * spans.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        if (!before(spans[i], spans[i - 1])) continue;
        const Span moving = spans[i];
        size_t j = i;
        for (; j > 0 && before(moving, spans[j - 1]); --j) spans[j] = spans[j - 1];
        spans[j] = moving;
        moves += i - j;
        if (moves > budget) {
            std::sort(spans.begin(), spans.end(), before);
            break;
        }
    }
    for (uint32_t i = 0; i < spans.size(); ++i) spans[i].collider->sweepSpan = i;
}

void PhysicsSystem::Sweep(const std::vector<Span>& order, bool findOverlapping) {
    if (findOverlapping) overlapping.clear();
    begun.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
            if (order[j].minZ > order[i].maxZ) break;
            if (!order[i].trigger && !order[j].trigger) continue;
            Entry& a = entries[order[i].entry];
            Entry& b = entries[order[j].entry];
            if (a.object == b.object) continue;
            if (!Overlap(*a.shape, *b.shape)) continue;
            const Pair key = Key(a.collider, b.collider);
            if (findOverlapping) overlapping.push_back(key);
            if (!HadContact(key)) begun.emplace_back(Ref<Collider>(a.collider), Ref<Collider>(b.collider));
        }
    }
}

bool PhysicsSystem::BegunAmongTies() const {
    const auto tied = [this](const Collider* c) {
        const uint32_t at = c->sweepSpan;
        return (at > 0 && spans[at - 1].minZ == spans[at].minZ) ||
               (at + 1 < spans.size() && spans[at + 1].minZ == spans[at].minZ);
    };
    for (const auto& [a, b] : begun)
        if (tied(a.Get()) || tied(b.Get())) return true;
    return false;
}

void PhysicsSystem::OnPhysicsStep(World&, float) {
    colliders.Compact();
    entries.clear();
    ++stepStamp;
    for (size_t i = 0; i < colliders.Slots(); ++i) {
        PrefetchCollider(i + 8);
        PrefetchColliderParts(i + 4, Wanted::Any);
        Collider* c = colliders.At(i);
        if (!c || !c->Participates()) continue;
        c->sweepStamp = stepStamp;
        c->sweepEntry = static_cast<uint32_t>(entries.size());
        c->sweepSpan = UINT32_MAX;  // no span yet this step
        entries.push_back(Entry{c, &c->Shape(), &c->Object()});
    }
    // Room for a contact per collider in both lists the contacts swap between, and for as many
    // new ones: a crowd closing in on itself finds more each step without allocating.
    for (auto* list : {&contacts, &overlapping})
        if (list->capacity() < entries.size()) list->reserve(entries.size());
    if (begun.capacity() < entries.size()) begun.reserve(entries.size());
    // And for the spans sorted from scratch on a step whose new contacts meet a tie (rare: a
    // list first grown then would allocate in a steady battle).
    if (unordered.capacity() < entries.size()) unordered.reserve(entries.size());
    // Sweep along z, the road's axis, where things spread out the most.
    RefreshSpans();
    OrderSpans();
    Sweep(spans, true);
    if (!begun.empty() && BegunAmongTies()) {
        // Spans with the same minZ were once put in order by a sort from scratch of the
        // entries' list, which settles ties its own way; a step whose new contacts meet such a
        // tie (a car reaching two zombies side by side) finds them in that order again, so
        // contacts are told in the same order as ever and a played campaign stays the same.
        unordered.clear();
        for (uint32_t e = 0; e < entries.size(); ++e)
            unordered.push_back({entries[e].shape->boundsMin.z, entries[e].shape->boundsMax.z, e, entries[e].collider->isTrigger,
                                 entries[e].collider});
        std::sort(unordered.begin(), unordered.end(), [](const Span& a, const Span& b) { return a.minZ < b.minZ; });
        Sweep(unordered, false);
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
        PrefetchCollider(i + 8);
        PrefetchColliderParts(i + 4, collider.isTrigger ? Wanted::Any : Wanted::Triggers);
        Collider* other = colliders.At(i);
        // Whether either is a trigger first: it is read from the collider itself, while the
        // rest reads the other's object, most often for nothing (the road's solids).
        if (!other || (!collider.isTrigger && !other->isTrigger) || other == &collider) continue;
        if (!other->Enabled() || other->IsDestroying() || &other->Object() == &collider.Object()) continue;
        // Its object's active flag last, once the shapes meet: it lies on a line of its own,
        // which most looks would read for nothing (a shape made of an inactive object's pose
        // is only kept, never used).
        if (!Overlap(shape, other->Shape()) || !other->Participates()) continue;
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

void PhysicsSystem::Solids(const Collider* except, std::vector<Collider*>& found) { GatherSolids(nullptr, except, found); }

void PhysicsSystem::SolidsOverlapping(const WorldShape& shape, const Collider* except, std::vector<Collider*>& found) {
    GatherSolids(&shape, except, found);
}

void PhysicsSystem::GatherSolids(const WorldShape* shape, const Collider* except, std::vector<Collider*>& found) {
    found.clear();
    for (size_t i = 0; i < colliders.Slots(); ++i) {
        PrefetchCollider(i + 8);
        PrefetchColliderParts(i + 4, Wanted::Solids);
        Collider* c = colliders.At(i);
        if (!c || c == except || c->isTrigger || !c->Participates()) continue;
        if (except && &c->Object() == &except->Object()) continue;
        if (!shape || Overlap(*shape, c->Shape())) found.push_back(c);
    }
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
    auto* collider = static_cast<Collider*>(&component);
    if (collider->sweepSpan < spans.size() && spans[collider->sweepSpan].collider == collider)
        spans[collider->sweepSpan].collider = nullptr;
    colliders.Remove(collider);
}

}  // namespace engine
