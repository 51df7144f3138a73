#include "engine/scene/world.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/scene/lifecycle.h"

namespace engine {

World::World(uint32_t seed)
    : random(seed), summary(std::make_unique<nlohmann::json>(nlohmann::json::object())), previous(current) {
    current = this;
}

World::~World() {
    // Goes first because destroy hooks and the notices to systems still need the routines, the
    // invoker and the systems.
    DestroyEverything();
    routines.StopAll();
    invoker.Clear();
    systems.clear();
    if (current == this) current = previous;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent = parent;
        if (parent->destroying) raw->destroying = true;
        // Most parents of a template's tree have a few children: room for them in one go.
        if (parent->children.capacity() == 0) parent->children.reserve(4);
        parent->children.push_back(std::move(object));
    } else {
        roots.push_back(std::move(object));
    }
    return raw;
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroying) return;
    if (delaySeconds > 0) {
        // Until the delay runs out the object lives on as normal. It is held by a Ref, so it may
        // be destroyed earlier by other means.
        delayedDestroys.push_back({Ref<SceneObject>(object), clock.time + delaySeconds});
        return;
    }
    // From now on it takes no more turns and is not found; its hooks run at the frame's end.
    object->destroying = true;
    pendingObjects.emplace_back(object);
}

void World::DestroyComponentNow(Component* c) {
    c->destroying = true;
    while (ComponentLifecycle::RunDestroyHooks(*c)) {
    }
    Unhook(*c);
    auto& list = c->object->components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);  // the component itself goes here
}

void World::DestroyImmediate(Component* component) {
    // Tests destroyHookDone and not destroying, so a component already queued by Destroy can still
    // be removed at once; its queued Ref is skipped later.
    if (!component || component->destroyHookDone) return;
    if (component == &component->Object().GetTransform()) {
        Log::Error("DestroyImmediate: a transform goes only with its object ('" + component->Object().Path() + "')");
        return;
    }
    DestroyComponentNow(component);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying) return;
    // The transform is a plain member of its object, not an entry in the components list, so it
    // cannot be removed separately.
    if (component == &component->Object().GetTransform()) {
        Log::Error("Destroy: a transform goes only with its object ('" + component->Object().Path() + "')");
        return;
    }
    component->destroying = true;
    pendingComponents.emplace_back(component);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // EndFrame looks at survivesLoad on roots alone; left under a parent, the object would go with
    // that parent.
    if (object->parent) object->SetParent(nullptr, true);
    object->survivesLoad = true;
}

SceneObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    // "Car/Body/Wheel" splits into the root name "Car" and the rest "Body/Wheel"; without a slash
    // the whole path is the name.
    const std::string_view first = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->name != first || root->destroying) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a path that fails under one is tried under the next.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    if (slash != std::string_view::npos) return nullptr;
    // A bare name: any object of that name, depth first.
    std::vector<SceneObject*> stack;
    // Pushed last to first, so the stack hands them back in sibling order.
    for (size_t i = roots.size(); i-- > 0;) stack.push_back(roots[i].get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as its children are not pushed.
        if (o->destroying) continue;
        if (o->name == first) return o;
        for (size_t i = o->children.size(); i-- > 0;) stack.push_back(o->children[i].get());
    }
    return nullptr;
}

// Counts the whole tree, including inactive objects and those marked for destruction but not yet
// removed.
size_t World::ObjectCount() const {
    size_t count = 0;
    std::vector<const SceneObject*> stack;
    for (auto& r : roots) stack.push_back(r.get());
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        ++count;
        for (auto& c : o->children) stack.push_back(c.get());
    }
    return count;
}

void World::Register(Component* component) {
    component->liveIndex = live.size();
    live.push_back(component);
    component->startIndex = toStart.size();
    toStart.push_back(component);
    AppendToHookLists(component, 0);
}

void World::AppendToHookLists(Component* component, uint8_t without) {
    static constexpr uint8_t flags[Component::HookListCount] = {Component::PhysicsHook, Component::FrameHook,
                                                                Component::AfterUpdateHook};
    component->hookOrder = nextHookOrder++;
    for (int k = 0; k < Component::HookListCount; ++k) {
        if (without & flags[k]) continue;
        component->hookIndex[k] = hooked[k].size();
        hooked[k].push_back(component);
        hookedOrder[k].push_back(component->hookOrder);
    }
}

void World::SleepFrameHook(Component* component) {
    constexpr int k = Component::FrameHooks;
    size_t& at = component->hookIndex[k];
    if (component->frameAsleep || at >= hooked[k].size() || hooked[k][at] != component) return;
    hooked[k][at] = nullptr;
    at = SIZE_MAX;
    component->frameAsleep = true;
    hookListsHaveHoles = true;
}

void World::WakeFrameHook(Component* component) {
    if (!component->frameAsleep) return;
    component->frameAsleep = false;
    if (component->parked || component->destroying) return;  // Unpark puts it back
    constexpr int k = Component::FrameHooks;
    std::vector<Component*>& list = hooked[k];
    std::vector<uint64_t>& order = hookedOrder[k];
    // Before the first that joined after it: emptied slots keep their numbers, so this is
    // the place it left.
    const size_t pos = static_cast<size_t>(std::upper_bound(order.begin(), order.end(), component->hookOrder) -
                                           order.begin());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), component);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(pos), component->hookOrder);
    for (size_t i = pos; i < list.size(); ++i)
        if (list[i]) list[i]->hookIndex[k] = i;
    // A walk of the list under way: one behind it had its turn already (and had nothing to
    // do), one ahead gets its turn in this walk, as it would had it never slept.
    HookWalk& walk = walks[k];
    if (walk.end > 0) {
        if (pos <= walk.at) ++walk.at;
        ++walk.end;
    }
}

void World::Unregister(Component* component) {
    if (component->liveIndex < live.size() && live[component->liveIndex] == component) {
        live[component->liveIndex] = nullptr;
        liveHasHoles = true;
    }
    component->liveIndex = SIZE_MAX;
    if (component->startIndex < toStart.size() && toStart[component->startIndex] == component) {
        toStart[component->startIndex] = nullptr;
        hookListsHaveHoles = true;
    }
    component->startIndex = SIZE_MAX;
    for (int k = 0; k < Component::HookListCount; ++k) {
        size_t& at = component->hookIndex[k];
        if (at < hooked[k].size() && hooked[k][at] == component) {
            hooked[k][at] = nullptr;
            hookListsHaveHoles = true;
        }
        at = SIZE_MAX;
    }
}

void World::Park(Component* component) {
    if (component->parked) return;
    component->parked = true;
    component->frameAsleep = false;  // out of every list now; Unpark puts it back in all
    if (component->startIndex < toStart.size() && toStart[component->startIndex] == component)
        toStart[component->startIndex] = nullptr;
    component->startIndex = SIZE_MAX;
    for (int k = 0; k < Component::HookListCount; ++k) {
        size_t& at = component->hookIndex[k];
        if (at < hooked[k].size() && hooked[k][at] == component) hooked[k][at] = nullptr;
        at = SIZE_MAX;
    }
    hookListsHaveHoles = true;
}

void World::Unpark(Component* component) {
    if (!component->parked || component->destroying) return;
    component->parked = false;
    if (!component->started) {
        component->startIndex = toStart.size();
        toStart.push_back(component);
    }
    AppendToHookLists(component, component->withoutHooks);
}

// Closes the holes and renumbers: [A, null, C] becomes [A, C] and C's index goes from 2 to 1. Must
// not run while one of these lists is being walked, as entries move.
void World::CompactLive() {
    CompactHookLists();
    if (!liveHasHoles) return;
    std::erase(live, nullptr);
    for (size_t i = 0; i < live.size(); ++i) live[i]->liveIndex = i;
    liveHasHoles = false;
}

void World::CompactHookLists() {
    if (!hookListsHaveHoles) return;
    std::erase(toStart, nullptr);
    for (size_t i = 0; i < toStart.size(); ++i) toStart[i]->startIndex = i;
    for (int k = 0; k < Component::HookListCount; ++k) {
        std::vector<Component*>& list = hooked[k];
        std::vector<uint64_t>& order = hookedOrder[k];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[kept] = list[i];
            order[kept] = order[i];
            list[kept]->hookIndex[k] = kept;
            ++kept;
        }
        list.resize(kept);
        order.resize(kept);
    }
    hookListsHaveHoles = false;
}

void World::RunStartPass() {
    for (size_t i = 0; i < toStart.size(); ++i) {
        Component* c = toStart[i];
        if (!c) continue;
        if (c->started) {
            toStart[i] = nullptr;
            c->startIndex = SIZE_MAX;
            hookListsHaveHoles = true;
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            // Off for now: it comes back when it is switched on (still in its enable hook).
            if (!c->liveEnabled || c->destroying) Park(c);
            continue;
        }
        c->started = true;
        toStart[i] = nullptr;
        c->startIndex = SIZE_MAX;
        hookListsHaveHoles = true;
        c->OnFirstFrame();
    }
}

template <class Call>
void World::RunHook(Component::HookList which, uint8_t flag, Call call) {
    std::vector<Component*>& list = hooked[which];
    // What joins during the walk waits for the next; a woken sleeper moves the walk's marks.
    HookWalk& walk = walks[which];
    walk.end = list.size();
    for (walk.at = 0; walk.at < walk.end; ++walk.at) {
        Component* c = list[walk.at];
        // The list is in no order in memory: the ones a few turns ahead are fetched meanwhile.
        if (walk.at + 4 < list.size())
            if (Component* ahead = list[walk.at + 4]) __builtin_prefetch(ahead);
        if (!c || !c->started) continue;
        // IsActiveAndEnabled, without a call per component (every hooked one has its object).
        if (!(c->enabled && !c->destroying && c->object->ActiveInHierarchy())) {
            if (!c->liveEnabled || c->destroying) Park(c);
            continue;
        }
        call(*c);
        // Still there (not destroyed by its own hook) and found to have only the do-nothing one.
        if (list[walk.at] == c && (c->withoutHooks & flag)) {
            list[walk.at] = nullptr;
            c->hookIndex[which] = SIZE_MAX;
            hookListsHaveHoles = true;
        }
    }
    walk = {};
}

void World::DeliverPostedMessages() {
    std::vector<Posted> batch;
    {
        std::lock_guard lock(postedMutex);
        // Holding the lock just for the swap lets other threads post during delivery, and lets a
        // receiver call PostMessage without deadlocking.
        batch.swap(posted);
    }
    for (auto& m : batch) {
        // The delay counts from the frame that picks the message up: delay 0.5 taken at time 10 is
        // due at 10.5.
        m.due = clock.time + m.delay;
        scheduled.push_back(std::move(m));
    }
    // In posting order among those due.
    std::vector<Posted> due;
    for (size_t i = 0; i < scheduled.size();) {
        // The small tolerance keeps a rounding error from putting a message off by a frame.
        if (scheduled[i].due <= clock.time + 1e-9) {
            due.push_back(std::move(scheduled[i]));
            scheduled.erase(scheduled.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& m : due) SendMessage(m.object, m.operation, m.text);
}

void World::RunFrame(double rawSeconds) {
    ++framesRun;
    if (gamePaused) {
        // Real time goes on while the game's stands still (the menus' key repeat reads it).
        clock.realtimeSinceStartup += rawSeconds > 0 ? rawSeconds : 0;
        RunPausedFrame();
        return;
    }
    const int steps = clock.BeginFrame(rawSeconds);

    phase = FramePhase::Input;
    DeliverPostedMessages();
    ForEachSystem([&](WorldSystem& s) { s.OnInput(*this); });
    RunStartPass();

    phase = FramePhase::Physics;
    for (int step = 0; step < steps; ++step) {
        const float dt = clock.fixedDeltaTime;
        RunHook(Component::PhysicsHooks, Component::PhysicsHook, [dt](Component& c) { c.OnPhysicsStep(dt); });
        ForEachSystem([&](WorldSystem& s) { s.OnPhysicsStep(*this, dt); });
        clock.fixedTime += dt;
    }

    phase = FramePhase::FrameHooks;
    RunStartPass();
    {
        const float dt = clock.deltaTime;
        RunHook(Component::FrameHooks, Component::FrameHook, [dt](Component& c) { c.OnFrame(dt); });
    }

    phase = FramePhase::Animators;
    ForEachSystem([&](WorldSystem& s) { s.OnAnimators(*this, clock.deltaTime); });

    phase = FramePhase::Timers;
    invoker.Update(clock.time);
    routines.Update(clock.frameCount, clock.time);

    phase = FramePhase::Tweens;
    ForEachSystem([&](WorldSystem& s) { s.OnTweens(*this, clock.deltaTime); });

    phase = FramePhase::AfterUpdate;
    {
        RunHook(Component::AfterUpdateHooks, Component::AfterUpdateHook, [](Component& c) { c.OnAfterUpdate(); });
    }
    DrawAndEndFrame();
}

void World::DrawAndEndFrame() {
    phase = FramePhase::UI;
    ForEachSystem([&](WorldSystem& s) { s.OnBeforeRender(*this); });

    phase = FramePhase::RenderSubmission;
    ForEachSystem([&](WorldSystem& s) { s.OnRender(*this); });

    phase = FramePhase::EndOfFrame;
    EndFrame();
}

void World::RunPausedFrame() {
    // Game time stands still: the clock is not advanced, and only input, the components that run
    // while paused, the UI and the picture take their turns.
    const float frozen = clock.deltaTime;
    clock.deltaTime = 0;
    phase = FramePhase::Input;
    DeliverPostedMessages();
    ForEachSystem([&](WorldSystem& s) { s.OnInput(*this); });
    RunStartPass();

    phase = FramePhase::FrameHooks;
    RunHook(Component::FrameHooks, Component::FrameHook, [](Component& c) {
        if (c.runsWhilePaused) c.OnFrame(0);
    });
    DrawAndEndFrame();
    clock.deltaTime = frozen;
}

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "input";
        case FramePhase::Physics: return "physics";
        case FramePhase::FrameHooks: return "frame hooks";
        case FramePhase::Animators: return "animators";
        case FramePhase::Timers: return "delayed calls and routines";
        case FramePhase::Tweens: return "tweens";
        case FramePhase::AfterUpdate: return "after-update";
        case FramePhase::UI: return "UI";
        case FramePhase::RenderSubmission: return "render submission";
        case FramePhase::EndOfFrame: return "end of frame";
    }
    return "?";
}

WorldSystem& World::Insert(std::type_index type, SystemSlot slot, std::unique_ptr<WorldSystem> system) {
    // After every system of the same or an earlier slot: a slot keeps its first-come order.
    auto at = std::find_if(systems.begin(), systems.end(), [slot](const InstalledSystem& s) { return s.slot > slot; });
    WorldSystem& installed = *system;
    installed.world = this;
    systems.insert(at, InstalledSystem{type, slot, std::move(system)});
    return installed;
}

std::vector<SystemSlot> World::SystemOrder() const {
    std::vector<SystemSlot> order;
    for (const InstalledSystem& s : systems) order.push_back(s.slot);
    return order;
}

// Takes the object out of its parent's list, or the roots, and hands ownership to the caller;
// dropping the result deletes the object and its subtree. The object must be in that list, since
// the search result is used unchecked.
std::unique_ptr<SceneObject> World::ReleaseFromParent(SceneObject* object) {
    auto& list = object->parent ? object->parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [object](auto& p) { return p.get() == object; });
    // Moved out first, so that erasing the list entry does not delete the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    object->parent = nullptr;
    return owned;
}

void World::TakeRoot(std::unique_ptr<SceneObject> object) {
    object->parent = nullptr;
    roots.push_back(std::move(object));
}

void World::Unhook(Component& c) {
    if (c.SystemParts() != 0)
        for (auto& s : systems) s.system->OnComponentDestroyed(c);
    // Its calls read as done once its token is dead; its routines must be stopped.
    if (c.hasRoutines) routines.StopOwner(&c);
    Unregister(&c);
    c.life->alive = false;
}

void World::DestroyNow(SceneObject* object) {
    // Every hook that is owed runs while the tree is still in place; hooks may add to it. What
    // is attached or made in a dying tree is never created, so it owes no hook: only an object
    // moved in may, and a pass that ran hooks is run again only when something moved.
    for (;;) {
        const uint64_t moves = SceneObject::ParentChanges();
        if (!ComponentLifecycle::RunDestroyHooks(*object) || SceneObject::ParentChanges() == moves) break;
    }
    std::vector<SceneObject*> stack = std::move(treeScratch);
    stack.clear();
    stack.push_back(object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) Unhook(*c);
        o->End();
        for (auto& c : o->children) stack.push_back(c.get());
    }
    treeScratch = std::move(stack);
    if (object->parent) {
        std::unique_ptr<SceneObject> owned = ReleaseFromParent(object);
        owned.reset();
    } else {
        // A root stays in the list, ended, until the batch it went in is over: a scene's
        // hundreds of roots leave in one pass instead of each closing the gap it left. What it
        // holds goes now, while the walks above still have it in the cache; the empty shell
        // goes with the pass.
        object->components.clear();
        object->children.clear();
        endedRoots = true;
    }
}

void World::FreeEndedRoots() {
    if (!endedRoots) return;
    endedRoots = false;
    // Off the list before any is freed: a freed tree's destructors never meet a list in flux.
    std::vector<std::unique_ptr<SceneObject>> ended;
    auto kept = roots.begin();
    for (auto& root : roots) {
        if (root->life->alive) *kept++ = std::move(root);
        else ended.push_back(std::move(root));
    }
    roots.erase(kept, roots.end());
    ended.clear();
}

void World::ProcessDestructions() {
    for (size_t i = 0; i < delayedDestroys.size();) {
        if (!delayedDestroys[i].object) {
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (delayedDestroys[i].due <= clock.time + 1e-9) {
            delayedDestroys[i].object->destroying = true;
            pendingObjects.push_back(delayedDestroys[i].object);
            delayedDestroys.erase(delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Hooks may destroy more; keep going until nothing is pending.
    while (!pendingObjects.empty() || !pendingComponents.empty()) {
        auto components = std::move(pendingComponents);
        pendingComponents.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (c && !c->destroyHookDone) DestroyComponentNow(c);
        }
        auto objects = std::move(pendingObjects);
        pendingObjects.clear();
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            if (o) DestroyNow(o);
        }
        FreeEndedRoots();
    }
}

void World::EndFrame() {
    ProcessDestructions();
    if (pendingLoad) {
        auto build = std::move(pendingLoad);
        // Cleared before build runs, so a load requested from inside build is kept for the next
        // frame's end.
        pendingLoad = nullptr;
        std::vector<Ref<SceneObject>> leaving;
        for (auto& root : roots)
            if (!root->survivesLoad) leaving.emplace_back(root.get());
        for (auto& ref : leaving)
            if (ref) {
                ref->destroying = true;
                pendingObjects.push_back(ref);
            }
        // The old scene is gone, hooks included, before the name changes and the new one is built.
        ProcessDestructions();
        sceneName = pendingSceneName;
        build(*this);
        // Removes what build itself asked to destroy, before another frame can run.
        ProcessDestructions();
    }
    CompactLive();
}

// Just stores the request for EndFrame. A second request in the same frame replaces the first, and
// an empty function leaves nothing to load.
void World::RequestSceneLoad(std::string name, std::function<void(World&)> build) {
    pendingSceneName = std::move(name);
    pendingLoad = std::move(build);
}

bool World::SendMessage(std::string_view objectName, std::string_view operation, const std::string& text) {
    SceneObject* target = Find(objectName);
    if (!target) {
        Log::Error("SendMessage '" + std::string(operation) + "': no object named '" + std::string(objectName) + "'");
        return false;
    }
    // Gathered as Refs before any call, since a receiver may add or destroy components on the
    // target; one destroyed meanwhile is skipped. Inactive components receive messages too.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target->components)
        if (!c->destroying && c->HasCall(operation)) receivers.emplace_back(c.get());
    if (receivers.empty()) {
        Log::Error("SendMessage '" + std::string(operation) + "' has no receiver on '" + target->Path() + "'");
        return false;
    }
    for (auto& r : receivers)
        if (Component* c = r.Get()) c->CallByName(operation, text);
    return true;
}

// Touches nothing but the locked queue, so other threads may call it. The final 0 is the due time,
// filled in when the message is picked up.
void World::PostMessage(std::string objectName, std::string operation, std::string text, double delaySeconds) {
    std::lock_guard lock(postedMutex);
    posted.push_back({std::move(objectName), std::move(operation), std::move(text), delaySeconds, 0});
}

void World::SetApplicationPaused(bool paused) {
    const bool was = applicationPaused || gamePaused;
    applicationPaused = paused;
    // While the player's pause holds, the window coming back does not start the sound again.
    if (was == (applicationPaused || gamePaused)) return;
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && !c->destroying) c->OnApplicationPaused(paused);
    }
}

void World::SetGamePaused(bool paused) {
    if (paused == gamePaused) return;
    const bool was = applicationPaused || gamePaused;
    gamePaused = paused;
    const bool now = applicationPaused || gamePaused;
    if (was == now) return;
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && !c->destroying) c->OnApplicationPaused(now);
    }
}

void World::DestroyEverything() {
    // Drops a waiting scene load, so nothing new is built.
    pendingLoad = nullptr;
    // Destroy hooks may create new roots, so it goes round again, up to 100 times, which ends the
    // loop even if hooks keep creating. Objects that survive loads go too.
    for (int guard = 0; guard < 100 && !roots.empty(); ++guard) {
        std::vector<Ref<SceneObject>> all;
        for (auto& root : roots) all.emplace_back(root.get());
        for (auto& ref : all) {
            ref->destroying = true;
            pendingObjects.push_back(ref);
        }
        ProcessDestructions();
    }
    CompactLive();
}

void World::AddSummaryWriter(const Component& owner, std::function<void(nlohmann::json&)> writer) {
    summaryWriters.push_back({owner.Life(), std::move(writer)});
}

nlohmann::json& World::Summary() { return *summary; }

nlohmann::json& World::WriteSummary() {
    std::erase_if(summaryWriters, [](const SummaryWriter& w) {
        auto life = w.owner.lock();
        return !life || !life->alive;
    });
    // A writer may add another: the walk is over the list as it was.
    const std::vector<SummaryWriter> writers = summaryWriters;
    for (const SummaryWriter& w : writers) w.write(*summary);
    return *summary;
}

}  // namespace engine
