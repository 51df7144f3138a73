// game/core/event.h — a named multicast event of the game state hub.
//
// A handler is a (receiver, operation) pair; two are equal when both are. Handlers run in
// subscription order, synchronously inside Raise. Subscribing and unsubscribing build a new
// list and swap it in, so a raise works on the list as it was when it began: a change made
// by a handler takes effect from the next raise. Unsubscribing removes the most recently
// added equal handler; unsubscribing one that is not there changes nothing.
//
// Receivers are scene components: they unsubscribe in their destroyed hook. A handler whose
// receiver is gone is never called — debug builds stop on it, release builds skip it and log.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/ref.h"

namespace game {

// A raise found a handler whose receiver is gone: it logs it, and a debug build stops there.
void ReportDestroyedReceiver(const char* receiverType);

template <class... Args>
class Event {
public:
    template <class R>
    void Subscribe(R* receiver, void (R::*operation)(Args...)) {
        auto handler = std::make_shared<const MemberHandler<R>>(receiver, operation);
        Update([&](List& list) { list.push_back(handler); });
    }

    template <class R>
    void Unsubscribe(R* receiver, void (R::*operation)(Args...)) {
        const MemberHandler<R> probe(receiver, operation);
        Update([&](List& list) {
            for (size_t i = list.size(); i-- > 0;) {
                if (list[i]->Equals(probe)) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        });
    }

    // Called only by the hub's On… operation of this event.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers.load();
        if (!snapshot) return;
        for (const auto& handler : *snapshot) handler->Call(args...);
    }

    size_t Count() const {
        auto snapshot = handlers.load();
        return snapshot ? snapshot->size() : 0;
    }
    // Every handler whose receiver is `receiver` (tests check that receivers leave cleanly).
    size_t CountFor(const void* receiver) const {
        auto snapshot = handlers.load();
        size_t n = 0;
        if (snapshot)
            for (auto& h : *snapshot) n += h->Receiver() == receiver;
        return n;
    }
    void Clear() { handlers.store(nullptr); }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool Equals(const Handler& other) const = 0;
        virtual const void* Receiver() const = 0;
    };

    template <class R>
    struct MemberHandler final : Handler {
        MemberHandler(R* r, void (R::*op)(Args...)) : receiver(r), operation(op) {
            if constexpr (requires { r->Life(); }) life = r->Life();
        }
        void Call(Args... args) const override {
            if (life && !life->alive) {
                ReportDestroyedReceiver(typeid(R).name());
                return;
            }
            (receiver->*operation)(args...);
        }
        bool Equals(const Handler& other) const override {
            auto* same = dynamic_cast<const MemberHandler*>(&other);
            return same && same->receiver == receiver && same->operation == operation;
        }
        const void* Receiver() const override { return receiver; }

        R* receiver;
        void (R::*operation)(Args...);
        std::shared_ptr<engine::LifeToken> life;
    };

    using List = std::vector<std::shared_ptr<const Handler>>;

    template <class Change>
    void Update(Change change) {
        std::shared_ptr<const List> current = handlers.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (handlers.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers;
};

}  // namespace game
