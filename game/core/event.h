// game/core/event.h — a named multicast event of the game state hub.
//
// A handler is a (receiver, operation) pair; two are equal when both are, whatever static type
// they were named under: a handler subscribed through a panel's own type is removed by an
// unsubscribe from its base class's hook. Operations may be const and may take their
// arguments by const reference.
//
// Handlers run in subscription order, synchronously inside Raise. A raise works on the list as
// it was when it began (it holds that list; a subscribe or unsubscribe during the raise makes a
// new one), so a change made by a handler takes effect from the next raise. Unsubscribing
// removes the most recently added equal handler; one that is not there changes nothing, and a
// debug or sanitizer build says so in the log, as it usually means a handler named differently
// on the way in and out.
//
// Receivers are scene components: they unsubscribe in their destroyed hook. A handler whose
// receiver is gone is never called — debug builds stop on it, release builds skip it and log.
// Main thread only.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace game {

// A raise found a handler whose receiver is gone: it logs it, and a debug build stops there.
void ReportDestroyedReceiver(const char* receiverType);
// An unsubscribe found no equal handler (logged in debug and sanitizer builds only).
void ReportNothingUnsubscribed(const char* receiverType);

namespace event_detail {

template <class Op>
struct MemberOf;
template <class R, class C, class... P>
struct MemberOf<R (C::*)(P...)> {
    using Class = C;
    template <class To>
    using Rebind = R (To::*)(P...);
};
template <class R, class C, class... P>
struct MemberOf<R (C::*)(P...) const> {
    using Class = C;
    template <class To>
    using Rebind = R (To::*)(P...) const;
};
template <class R, class C, class... P>
struct MemberOf<R (C::*)(P...) noexcept> {
    using Class = C;
    template <class To>
    using Rebind = R (To::*)(P...) noexcept;
};
template <class R, class C, class... P>
struct MemberOf<R (C::*)(P...) const noexcept> {
    using Class = C;
    template <class To>
    using Rebind = R (To::*)(P...) const noexcept;
};

// Handlers are compared in one common type: engine::Component for every component (the one
// base all of them share), else the class that declares the operation.
template <class Op>
using RootOf = std::conditional_t<std::is_base_of_v<engine::Component, typename MemberOf<Op>::Class>,
                                  engine::Component, typename MemberOf<Op>::Class>;

}  // namespace event_detail

template <class... Args>
class Event {
public:
    template <class R, class Op>
        requires std::is_member_function_pointer_v<Op> && std::is_invocable_v<Op, R*, Args...>
    void Subscribe(R* receiver, Op operation) {
        auto handler = MakeHandler(receiver, operation);
        auto next = std::make_shared<List>(handlers ? *handlers : List{});
        next->push_back(std::move(handler));
        handlers = std::move(next);
    }

    template <class R, class Op>
        requires std::is_member_function_pointer_v<Op> && std::is_invocable_v<Op, R*, Args...>
    void Unsubscribe(R* receiver, Op operation) {
        const auto probe = MakeHandler(receiver, operation);
        if (handlers) {
            for (size_t i = handlers->size(); i-- > 0;) {
                if (!(*handlers)[i]->Equals(*probe)) continue;
                auto next = std::make_shared<List>(*handlers);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers = std::move(next);
                return;
            }
        }
        ReportNothingUnsubscribed(typeid(R).name());
    }

    // Called only by the hub's On… operation of this event.
    void Raise(Args... args) const {
        // The raise keeps its own hold on the list: handlers may change the event meanwhile.
        const std::shared_ptr<const List> snapshot = handlers;
        if (!snapshot) return;
        for (const auto& handler : *snapshot) handler->Call(args...);
    }

    size_t Count() const { return handlers ? handlers->size() : 0; }
    // Every handler whose receiver is `receiver` (tests check that receivers leave cleanly).
    template <class R>
    size_t CountFor(const R* receiver) const {
        size_t n = 0;
        if (handlers)
            for (auto& h : *handlers) n += h->Receiver() == Identity(receiver);
        return n;
    }
    void Clear() { handlers.reset(); }

private:
    struct Handler {
        virtual ~Handler() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool Equals(const Handler& other) const = 0;
        virtual const void* Receiver() const = 0;
    };

    // Root is the common type of the comparison; Op is the operation rebound onto it.
    template <class Root, class Op>
    struct MemberHandler final : Handler {
        MemberHandler(Root* r, const void* whole, Op op, std::shared_ptr<engine::LifeToken> token, const char* type)
            : receiver(r), identity(whole), operation(op), life(std::move(token)), typeName(type) {}
        void Call(Args... args) const override {
            if (life && !life->alive) {
                ReportDestroyedReceiver(typeName);
                return;
            }
            (receiver->*operation)(args...);
        }
        bool Equals(const Handler& other) const override {
            auto* same = dynamic_cast<const MemberHandler*>(&other);
            return same && same->receiver == receiver && same->operation == operation;
        }
        const void* Receiver() const override { return identity; }

        Root* receiver;
        const void* identity;  // taken while the receiver was alive
        Op operation;
        std::shared_ptr<engine::LifeToken> life;
        const char* typeName;
    };

    // The address of the whole receiver, whatever base it is seen through.
    template <class T>
    static const void* Identity(const T* receiver) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(receiver);
        return receiver;
    }

    template <class R, class Op>
    static std::shared_ptr<const Handler> MakeHandler(R* receiver, Op operation) {
        using Declaring = typename event_detail::MemberOf<Op>::Class;
        using Root = event_detail::RootOf<Op>;
        using RootOp = typename event_detail::MemberOf<Op>::template Rebind<Root>;
        Declaring* declaring = receiver;
        Root* root = declaring;
        std::shared_ptr<engine::LifeToken> life;
        if constexpr (requires { receiver->Life(); }) life = receiver->Life();
        return std::make_shared<const MemberHandler<Root, RootOp>>(root, Identity(receiver),
                                                                     static_cast<RootOp>(operation), life,
                                                                     typeid(R).name());
    }

    using List = std::vector<std::shared_ptr<const Handler>>;
    std::shared_ptr<const List> handlers;
};

}  // namespace game
