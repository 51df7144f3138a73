// engine/ui/ui_event.h — the listeners of a control's event (a button's click, a toggle's
// value), called in the order they were added.
//
// AddListener returns a handle that removes that one listener. A listener added with an
// owner is dropped once the owner is destroyed, so a panel's click handler never runs on a
// panel that is gone. An invoke works on the listeners as they were when it began: a listener
// may add or remove listeners, which takes effect from the next invoke. Invoking allocates
// nothing (the stick's value is invoked every frame).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

// Names one listener of one event; 0 is no listener.
struct UiListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(UiListenerId, UiListenerId) = default;
};

template <class... Args>
class UiEvent {
public:
    UiListenerId AddListener(std::function<void(Args...)> listener) { return Add(std::move(listener), nullptr); }
    // Dropped with `owner`: it is not called once the owner is destroyed.
    UiListenerId AddListener(const Component& owner, std::function<void(Args...)> listener) {
        return Add(std::move(listener), owner.Life());
    }
    // Removes the listener the handle names; false when it is not there (removed already).
    bool RemoveListener(UiListenerId id) {
        if (!listeners || !id) return false;
        for (size_t i = 0; i < listeners->size(); ++i) {
            if ((*listeners)[i].id != id.value) continue;
            auto next = std::make_shared<List>(*listeners);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            listeners = std::move(next);
            return true;
        }
        return false;
    }
    void RemoveAllListeners() { listeners.reset(); }
    // The listeners that would be called now.
    size_t ListenerCount() const {
        size_t n = 0;
        if (listeners)
            for (const Entry& e : *listeners) n += e.Alive();
        return n;
    }
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> current = listeners;
        if (!current) return;
        for (const Entry& e : *current)
            if (e.Alive()) e.listener(args...);
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<LifeToken> owner;  // empty: no owner
        std::function<void(Args...)> listener;
        bool Alive() const { return !owner || owner->alive; }
    };
    using List = std::vector<Entry>;

    UiListenerId Add(std::function<void(Args...)> listener, std::shared_ptr<LifeToken> owner) {
        auto next = std::make_shared<List>();
        if (listeners) {
            next->reserve(listeners->size() + 1);
            // Listeners of owners that are gone leave here, on the next change.
            for (const Entry& e : *listeners)
                if (e.Alive()) next->push_back(e);
        }
        const uint64_t id = ++lastId;
        next->push_back(Entry{id, std::move(owner), std::move(listener)});
        listeners = std::move(next);
        return UiListenerId{id};
    }

    std::shared_ptr<const List> listeners;
    uint64_t lastId = 0;
};

}  // namespace engine
