// engine/ui/ui_event.h — the listeners of a control's event (a button's click, a toggle's
// value), called in the order they were added.
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }
    void Invoke(Args... args) const {
        // Copy: a listener may add or remove listeners.
        const auto current = listeners;
        for (const auto& l : current) l(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

}  // namespace engine
