// engine/scene/component.h — the base of every behaviour attached to a scene object.
//
// Hooks (all optional), in the order the world calls them:
//   OnCreated      when attached to an object active in hierarchy, else at its first activation
//   OnEnabled      each time it becomes active and enabled
//   OnFirstFrame   once, before its first frame update, only while active and enabled
//   OnPhysicsStep  every fixed step          OnFrame       every frame
//   OnAfterUpdate  after all frame updates   OnDisabled    each time it stops being active
//   OnDestroyed    once, at the end of the frame it was destroyed in (only if created)
// plus OnTriggerEntered (physics) and OnApplicationPaused (host).
#pragma once

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/core/recycling_allocator.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

// A new token for an object or component: a level makes and lets go of tens of thousands at a
// time, so their blocks are used again instead of asked of the heap one by one.
inline std::shared_ptr<LifeToken> MakeLifeToken() {
    return std::allocate_shared<LifeToken>(RecyclingAllocator<LifeToken, 1 << 15>());
}

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::shared_ptr<LifeToken>& Life() const { return life; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Its object is active in hierarchy, it is enabled and not being destroyed. Read in place:
    // every system asks it of every component it serves, every frame.
    bool IsActiveAndEnabled() const { return enabled && !destroying && objectActive && *objectActive; }
    bool IsDestroying() const { return destroying; }
    // The registered type name ("Zombie"), or the C++ name when the type is not registered.
    std::string TypeName() const;
    std::type_index TypeId() const { return typeId; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* AddComponent();

    // ---- operations callable by name (delayed calls, repeating calls, named messages) ----
    template <class T>
    void BindCall(std::string name, void (T::*operation)()) {
        T* self = static_cast<T*>(this);
        Bind(std::move(name), [self, operation](const std::string&) { (self->*operation)(); });
    }
    template <class T>
    void BindMessage(std::string name, void (T::*operation)(const std::string&)) {
        T* self = static_cast<T*>(this);
        Bind(std::move(name), [self, operation](const std::string& text) { (self->*operation)(text); });
    }
    void BindCall(std::string name, std::function<void()> operation) {
        Bind(std::move(name), [op = std::move(operation)](const std::string&) { op(); });
    }
    bool HasCall(std::string_view name) const { return calls.find(name) != calls.end(); }
    // Calls a bound operation now; false (and an error in the log) when none has that name.
    bool CallByName(std::string_view name, const std::string& argument = {});

    // Calls the operation bound to `name` once after `delaySeconds` of game time.
    void Invoke(std::string_view name, float delaySeconds);
    // Calls it after `delaySeconds`, then every `rateSeconds`, until cancelled or destroyed.
    void InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // The same calls by the operation itself: `Invoke(&Zombie::CheckRestore, 3.0f)` binds and
    // schedules in one step, and `CancelInvoke(&Zombie::CheckRestore)` cancels it. Names stay
    // for what arrives by name: messages, clip events, calls bound for the host.
    template <class T>
    void Invoke(void (T::*operation)(), float delaySeconds) {
        Invoke(BindTyped(operation), delaySeconds);
    }
    template <class T>
    void InvokeRepeating(void (T::*operation)(), float delaySeconds, float rateSeconds) {
        InvokeRepeating(BindTyped(operation), delaySeconds, rateSeconds);
    }
    template <class T>
    void CancelInvoke(void (T::*operation)()) {
        CancelInvoke(TypedCallName(operation));
    }
    template <class T>
    bool IsInvoking(void (T::*operation)()) const {
        return IsInvoking(TypedCallName(operation));
    }

    // ---- timed routines owned by this component ----
    // Runs the routine at once up to its first wait. Refused (empty handle, error logged)
    // while the object is inactive; deactivating the object stops its routines.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Which of the UI's pointer-event interfaces it implements, as the UI worked them out the
    // first time it asked (a type never changes what it implements); 0 until then.
    uint16_t& UiHandlerBits() const { return uiHandlerBits; }

    // A rectangle or canvas: what makes its object, and all below it, part of a UI tree.
    virtual bool ShapesUi() const { return false; }
    // Which engine system keeps a list of it: a destroyed component is looked for only by
    // those, without a cast per kind (a level's unload destroys tens of thousands).
    enum SystemPart : unsigned {
        UiPart = 1,          // a graphic, rectangle, canvas, group, mask, layout or fitter
        ColliderPart = 2,
        AnimatorPart = 4,
        AudioSourcePart = 8,
    };
    virtual unsigned SystemParts() const { return 0; }
    bool PartOfUi() const { return (SystemParts() & UiPart) != 0; }

    // Gets its frame hook while the game is paused (World::SetGamePaused): the pause screen.
    void RunWhilePaused(bool on = true) { runsWhilePaused = on; }

    // A component whose frame hook has nothing to do for a while (a corpse done sinking, a
    // particle system at rest) leaves the world's frame-hook list, so the frame skips it
    // without a call; waking puts it back where it stood, so hooks keep running in the order
    // they always did. Only a hook that would do nothing may sleep: whatever can give it work
    // again must wake it. Switching it off wakes it too, so it is parked as any other.
    void SleepFrameHook();
    void WakeFrameHook();
    bool FrameHookAsleep() const { return frameAsleep; }

protected:
    // A component that lives and dies with another thing shares its token (the transform, its
    // object's).
    explicit Component(std::shared_ptr<LifeToken> sharedLife) : life(std::move(sharedLife)) {}

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    // The frame's three repeating hooks. Reaching these do-nothing versions tells the world the
    // component has no such hook of its own, and it stops offering it.
    virtual void OnFrame(float /*deltaSeconds*/) { withoutHooks |= FrameHook; }
    virtual void OnPhysicsStep(float /*stepSeconds*/) { withoutHooks |= PhysicsHook; }
    virtual void OnAfterUpdate() { withoutHooks |= AfterUpdateHook; }
    virtual void OnDestroyed() {}
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnApplicationPaused(bool /*paused*/) {}

private:
    // The name a typed call is bound under: the operation's own bytes, which no written name
    // can equal (it starts with a character names never hold).
    template <class T>
    static std::string TypedCallName(void (T::*operation)()) {
        static constexpr char digits[] = "0123456789abcdef";
        std::string name = "\x01";
        const auto* bytes = reinterpret_cast<const unsigned char*>(&operation);
        for (size_t i = 0; i < sizeof(operation); ++i) {
            name += digits[bytes[i] >> 4];
            name += digits[bytes[i] & 15];
        }
        return name;
    }
    template <class T>
    std::string BindTyped(void (T::*operation)()) {
        std::string name = TypedCallName(operation);
        if (!HasCall(name)) BindCall(name, operation);
        return name;
    }

    friend class SceneObject;
    friend class World;
    friend class ComponentLifecycle;
    friend class ObjectBuilder;
    friend class PhysicsSystem;
    template <class>
    friend class ComponentList;

    SceneObject* object = nullptr;
    const bool* objectActive = nullptr;  // its object's active-in-hierarchy flag, set with `object`
    std::shared_ptr<LifeToken> life = MakeLifeToken();
    std::type_index typeId = typeid(Component);
    // Shared, so a call holds on to its operation (which may rebind its own name) without
    // copying it: a delayed call a shot runs without allocating.
    using Operation = std::function<void(const std::string&)>;
    void Bind(std::string name, Operation operation) {
        calls[std::move(name)] = std::make_shared<const Operation>(std::move(operation));
    }
    std::map<std::string, std::shared_ptr<const Operation>, std::less<>> calls;
    size_t liveIndex = SIZE_MAX;  // slot in the world's list of created components
    // Slots in the world's lists of components to start and to offer each repeating hook.
    size_t startIndex = SIZE_MAX;
    // The repeating hooks a world offers from lists of their own, in the order of a frame.
    enum HookList : uint8_t { PhysicsHooks, FrameHooks, AfterUpdateHooks, HookListCount };
    size_t hookIndex[HookListCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    // When it joined the hook lists: each list is in this order, and a woken sleeper goes back
    // to its place by it.
    uint64_t hookOrder = 0;
    static constexpr uint8_t PhysicsHook = 1, FrameHook = 2, AfterUpdateHook = 4;
    uint8_t withoutHooks = 0;
    bool runsWhilePaused = false;
    size_t systemSlot = SIZE_MAX;  // slot in the one system list that serves it, if any
    bool enabled = true;
    bool created = false;
    bool started = false;
    bool liveEnabled = false;  // OnEnabled has run and OnDisabled has not since
    bool parked = false;       // out of the world's start and hook lists while switched off
    bool frameAsleep = false;  // out of the frame-hook list by its own word (SleepFrameHook)
    bool destroying = false;
    bool destroyHookDone = false;
    bool hasRoutines = false;  // it started a routine once: only such are looked for among routines
    mutable uint16_t uiHandlerBits = 0;
};

}  // namespace engine
