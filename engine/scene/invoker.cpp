#include "engine/scene/invoker.h"

#include <algorithm>

#include "engine/scene/component.h"

namespace engine {

void Invoker::Schedule(Component& target, std::string_view name, double due, float repeatSeconds) {
    // A free place whose name has room for this one, else any free place, else a new one with
    // room for a long name: a call scheduled again and again takes a place that fits it.
    auto place = std::find_if(calls.begin(), calls.end(),
                              [&](const Call& c) { return Free(c) && c.name.capacity() >= name.size(); });
    if (place == calls.end()) place = std::find_if(calls.begin(), calls.end(), Free);
    if (place == calls.end()) {
        place = calls.insert(calls.end(), Call{});
        place->name.reserve(NameRoom);
    }
    if (calling.capacity() < name.size()) calling.reserve(std::max(name.size(), NameRoom));
    Call& call = *place;
    call.target = Ref<Component>(&target);
    call.owner = &target;
    call.name.assign(name);
    call.due = due;
    call.repeat = repeatSeconds;
    call.order = nextOrder++;
    call.cancelled = false;
    call.fresh = updating;
    earliestDue = std::min(earliestDue, due);
}

void Invoker::Cancel(const Component& target, std::string_view name) {
    for (auto& c : calls)
        if (c.owner == &target && c.name == name) c.cancelled = true;
}

void Invoker::CancelAll(const Component& target) {
    for (auto& c : calls)
        if (c.owner == &target) c.cancelled = true;
}

bool Invoker::IsPending(const Component& target, std::string_view name) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &target && c.name == name && c.target;
    });
}

bool Invoker::IsPending(const Component& target) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == &target && c.target; });
}

size_t Invoker::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [](const Call& c) { return !c.cancelled && c.target; }));
}

void Invoker::Update(double now) {
    constexpr double tolerance = 1e-9;
    if (earliestDue > now + tolerance) return;
    updating = true;
    struct Done {
        Invoker* self;
        ~Done() {
            self->updating = false;
            self->earliestDue = NoneDue;
            for (auto& c : self->calls) {
                c.fresh = false;
                if (!Free(c)) self->earliestDue = std::min(self->earliestDue, c.due);
                else c.target.Reset();  // let go of what it named
            }
        }
    } done{this};
    // Repeating calls catch up when a frame spans several periods, but never spin forever.
    // The calls due are found in one look and made in order; only a repeating call that is
    // due again sends the look round once more. What the calls schedule waits for the next
    // frame, and what they cancel is passed over, so the order stays the one a look for the
    // earliest before every call would give.
    const auto earlier = [this](size_t a, size_t b) {
        const Call& x = calls[a];
        const Call& y = calls[b];
        return x.due < y.due || (x.due == y.due && x.order < y.order);
    };
    int made = 0;
    while (made < 1000) {
        due.clear();
        for (size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            if (!c.fresh && !Free(c) && c.due <= now + tolerance) due.push_back(i);
        }
        if (due.empty()) return;
        std::sort(due.begin(), due.end(), earlier);
        bool again = false;
        for (size_t i = 0; i < due.size() && !again; ++i) {
            Call& call = calls[due[i]];
            if (call.fresh || Free(call)) continue;  // cancelled meanwhile, or its place taken
            if (made++ >= 1000) return;
            Ref<Component> target = call.target;
            calling.assign(call.name);
            if (call.repeat > 0) {
                call.due += call.repeat;
                call.order = nextOrder++;
                again = call.due <= now + tolerance;
            } else {
                call.cancelled = true;
            }
            // The call may schedule or cancel others; `call` is not touched afterwards.
            if (Component* c = target.Get(); c && !c->IsDestroying()) c->CallByName(calling);
        }
    }
}

}  // namespace engine
