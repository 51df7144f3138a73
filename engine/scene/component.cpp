/*
 * Connects a component to the world it lives in: switching it on and off, calling its operations
 * by name, and running its delayed calls and routines. Most methods reach the world through
 * `object`, so the component must be attached before they are used. Names bound in `calls` are run
 * at once by CallByName or queued with the world's invoker, and an unknown name is logged and
 * refused in both cases. OnEnabled and OnDisabled are kept in pairs by `liveEnabled`.
 */
#include "engine/scene/component.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

Transform& Component::GetTransform() const { return object->GetTransform(); }
World& Component::GetWorld() const { return object->GetWorld(); }

std::string Component::TypeName() const {
    if (const ComponentType* t = ComponentRegistry::Global().Find(typeId)) return t->name;
    return typeId.name();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before creation or during destruction only the flag changes, and no hook runs from here.
    if (!created || destroying) return;
    if (value) {
        if (object->ActiveInHierarchy() && !liveEnabled) {
            // Set before the hook runs, so an OnEnabled that switches the component off again
            // still gets its OnDisabled.
            liveEnabled = true;
            object->GetWorld().Unpark(this);
            OnEnabled();
        }
    } else if (liveEnabled) {
        liveEnabled = false;
        object->GetWorld().WakeFrameHook(this);
        OnDisabled();
    }
}

void Component::SleepFrameHook() {
    if (object) object->GetWorld().SleepFrameHook(this);
}

void Component::WakeFrameHook() {
    if (frameAsleep) object->GetWorld().WakeFrameHook(this);
}

bool Component::CallByName(std::string_view name, const std::string& argument) {
    auto it = calls.find(name);
    if (it == calls.end()) {
        Log::Error(TypeName() + " on '" + object->Path() + "' has no operation named '" + std::string(name) + "'");
        return false;
    }
    const std::shared_ptr<const Operation> operation = it->second;  // the call may rebind its own name
    (*operation)(argument);
    return true;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
    if (!HasCall(name)) {
        Log::Error("Invoke: " + TypeName() + " on '" + object->Path() + "' has no operation named '" +
                   std::string(name) + "'");
        return;
    }
    // A rate of 0 marks a single call, which is why InvokeRepeating refuses it. With the world's
    // time at 10 and a delay of 3, the call is due at 13.
    GetWorld().GetInvoker().Schedule(*this, name, GetWorld().Time() + delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float rateSeconds) {
    if (!HasCall(name)) {
        Log::Error("InvokeRepeating: " + TypeName() + " on '" + object->Path() + "' has no operation named '" +
                   std::string(name) + "'");
        return;
    }
    if (rateSeconds <= 0) {
        Log::Error("InvokeRepeating '" + std::string(name) + "': the repeat rate must be above zero");
        return;
    }
    GetWorld().GetInvoker().Schedule(*this, name, GetWorld().Time() + delaySeconds, rateSeconds);
}

void Component::CancelInvoke(std::string_view name) { GetWorld().GetInvoker().Cancel(*this, name); }
void Component::CancelInvoke() { GetWorld().GetInvoker().CancelAll(*this); }
bool Component::IsInvoking(std::string_view name) const { return GetWorld().GetInvoker().IsPending(*this, name); }
bool Component::IsInvoking() const { return GetWorld().GetInvoker().IsPending(*this); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    // Only the object's state counts here: a component that is itself switched off can still start
    // a routine.
    if (destroying || !object->ActiveInHierarchy()) {
        Log::Error("StartRoutine: '" + object->Path() + "' is inactive; the routine was not started");
        return {};
    }
    World& world = GetWorld();
    // Set before Start, because the routine's first stretch runs inside that call.
    hasRoutines = true;
    return world.GetRoutines().Start(std::move(routine), std::move(name), this, world.FrameCount(), world.Time());
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // An empty handle, or one for another component's routine, is ignored.
    if (auto task = handle.Task(); task && task->Owner() == this) task->Stop();
}
void Component::StopRoutine(std::string_view name) { GetWorld().GetRoutines().StopNamed(this, name); }
void Component::StopAllRoutines() { GetWorld().GetRoutines().StopOwner(this); }

}  // namespace engine
