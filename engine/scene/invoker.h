// engine/scene/invoker.h — delayed and repeating calls of a component's operation by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;

class Invoker {
public:
    void Schedule(Component& target, std::string_view name, double due, float repeatSeconds);
    void Cancel(const Component& target, std::string_view name);
    void CancelAll(const Component& target);
    bool IsPending(const Component& target, std::string_view name) const;
    bool IsPending(const Component& target) const;
    // Calls everything due by `now`, in order of due time, then of scheduling.
    void Update(double now);
    size_t PendingCount() const;
    void Clear() {
        calls.clear();
        earliestDue = NoneDue;
    }

private:
    struct Call {
        Ref<Component> target;
        const Component* owner;
        std::string name;
        double due;
        float repeat;
        unsigned long long order;
        bool cancelled = false;
        bool fresh = false;  // scheduled during the current pass: waits for the next
    };
    static bool Free(const Call& c) { return c.cancelled || !c.target; }
    // Places of calls done or cancelled are used again (their names' room too), so delayed
    // calls a shot allocate nothing; order comes from `order`, not from the place.
    std::vector<Call> calls;
    unsigned long long nextOrder = 0;
    bool updating = false;
    // No call is due before this (it may be earlier than the first real one): frames before
    // it look at nothing.
    static constexpr double NoneDue = 1e300;
    double earliestDue = NoneDue;
    std::string calling;  // the name of the call being made
    std::vector<size_t> due;  // Update's places of the calls due, its room kept
    static constexpr size_t NameRoom = 48;  // most operations' names fit
};

}  // namespace engine
