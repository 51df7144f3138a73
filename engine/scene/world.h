// engine/scene/world.h — everything that lives in the running game: the scene objects, the
// clock, delayed calls, routines, the random generator, and the frame that drives them.
//
// The frame runs in fixed, named phases (FramePhase): input → physics steps (step hooks, then
// trigger contacts, per step) → frame hooks → animators (poses and clip events) → delayed
// calls, then routines, that are due → tweens → after-update hooks → UI (layout, pointer
// results drawn into the overlay) → render submission → end of frame (destructions, then a
// pending scene load). Engine systems take their turns in one fixed order (SystemSlot),
// whatever order they were first asked for in.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // the summary is made in world.cpp: the JSON library stays out of every user

#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/scene/invoker.h"
#include "engine/scene/scene_object.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace engine {

// The phases of a frame, in the order they run.
enum class FramePhase {
    Input,             // posted messages, the systems' input, first-frame hooks
    Physics,           // per fixed step: step hooks, then trigger contacts
    FrameHooks,        // OnFrame of every component
    Animators,         // animators advance, pose their children and fire clip events
    Timers,            // delayed calls, then routines, that are due
    Tweens,            // tweens and sequences advance
    AfterUpdate,       // OnAfterUpdate of every component
    UI,                // canvases laid out and drawn into the overlay
    RenderSubmission,  // the renderer draws the frame (the null renderer counts it)
    EndOfFrame,        // destructions, then a pending scene load
};
const char* FramePhaseName(FramePhase phase);

// Where each engine system stands in the world's list: every hook visits systems in this
// order. A system says its slot with `static constexpr SystemSlot Slot`; one that does not is
// placed at Other, after the engine's own and before sound and drawing.
enum class SystemSlot {
    Input,        // reads the host's events first, so everything after sees this frame's input
    Physics,
    Animation,
    Tweens,
    Ui,
    Other,
    Audio,        // hands this frame's source changes to the mixer
    RenderWorld,  // fog, ambient light, the overlay, the lists of what is drawn
    Renderer,
};

// A part of the engine that takes a turn in the frame (tweens, physics contacts, input,
// rendering) and hears of destructions so it never touches what is gone.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // The world it belongs to; set when the world installs it.
    World& GetWorld() const { return *world; }
    virtual void OnInput(World&) {}
    virtual void OnPhysicsStep(World&, float /*stepSeconds*/) {}  // after the step hooks
    virtual void OnAnimators(World&, float /*deltaSeconds*/) {}
    virtual void OnTweens(World&, float /*deltaSeconds*/) {}
    // After the after-update hooks: lay out and fill what the renderer draws.
    virtual void OnBeforeRender(World&) {}
    virtual void OnRender(World&) {}
    // A component that names a part of some system (Component::SystemParts) was destroyed:
    // only those are told, as a level's unload destroys tens of thousands of others.
    virtual void OnComponentDestroyed(Component&) {}

private:
    friend class World;
    World* world = nullptr;
};

class World {
public:
    explicit World(uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process (the last one made that still lives).
    static World* Current() { return current; }

    // ---- objects ----
    // A new active object at the root, or under `parent`.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Marks it (and its children) to go at the end of the frame; after `delaySeconds` of game
    // time when given.
    void Destroy(SceneObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    // Destroys a component now, not at the end of the frame: its disabled and destroyed hooks
    // run, its calls, routines and tweens end, and handles to it read empty at once. For a
    // component that must be gone before the next line runs (a panel swapping its renderer).
    void DestroyImmediate(Component* component);
    // Keeps a root object (made a root if it is not) through scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    bool SurvivesLoad(const SceneObject& object) const { return object.survivesLoad; }

    size_t RootCount() const { return roots.size(); }
    SceneObject* Root(size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }
    // "Canvas/Joystick": the first part names a root object, the rest a path below it. A
    // single name that is no root is looked for anywhere, depth first.
    SceneObject* Find(std::string_view path) const;
    // The component T of the object at that path; nullptr when either is missing.
    template <class T>
    T* Find(std::string_view path) const {
        SceneObject* found = Find(path);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // Every created component of type T whose object is active, in creation order.
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        for (Component* c : live) {
            if (!c || c->destroying) continue;
            // The type first: it is in the component, the active flag in its object.
            T* t;
            if constexpr (std::is_final_v<T>) t = c->typeId == typeid(T) ? static_cast<T*>(c) : nullptr;
            else t = dynamic_cast<T*>(c);
            if (t && c->Object().ActiveInHierarchy()) found.push_back(t);
        }
        return found;
    }
    size_t ObjectCount() const;

    // ---- the frame ----
    void RunFrame(double rawSeconds);
    const Clock& GetClock() const { return clock; }
    Clock& GetClock() { return clock; }
    double Time() const { return clock.time; }
    float DeltaTime() const { return clock.deltaTime; }
    long long FrameCount() const { return clock.frameCount; }
    // Every frame run, paused ones too (FrameCount stands still with game time): what takes its
    // turn once a frame whatever the pause (input) counts by this.
    long long FramesRun() const { return framesRun; }
    void SetFixedDeltaTime(float seconds) { clock.fixedDeltaTime = seconds; }

    Random& GetRandom() { return random; }

    // The game asks to end the run (the player chose to leave); the host stops after the frame.
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // The size of the game's picture in pixels: the one value input, UI and rendering read.
    // The host sets it when the window opens or changes size; 540 x 960 until then. It is the
    // whole drawable unless the window is wider or taller than a portrait picture can be.
    glm::vec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(glm::vec2 pixels) {
        if (pixels.x <= 0 || pixels.y <= 0) return;
        screenSize = drawableSize = pixels;
        pictureOrigin = {0, 0};
    }
    // A picture of `size` letterboxed in a drawable of `drawable` pixels, its lower left corner
    // at `origin` (from the drawable's lower left): the renderer draws bars around it and input
    // maps the window's points into it.
    void SetPicture(glm::vec2 drawable, glm::vec2 origin, glm::vec2 size) {
        if (size.x <= 0 || size.y <= 0 || drawable.x < size.x || drawable.y < size.y) return;
        screenSize = size;
        drawableSize = drawable;
        pictureOrigin = origin;
    }
    glm::vec2 DrawableSize() const { return drawableSize; }
    glm::vec2 PictureOrigin() const { return pictureOrigin; }
    bool Letterboxed() const { return drawableSize != screenSize; }
    Invoker& GetInvoker() { return invoker; }
    RoutineRunner& GetRoutines() { return routines; }

    // ---- messages ----
    // Calls `operation` with `text` on every component of the named object bound to it;
    // false (and an error) when there is no such object or no receiver.
    bool SendMessage(std::string_view objectName, std::string_view operation, const std::string& text = {});
    // The same, from any thread: delivered at the start of the next frame, or, with a delay,
    // at the start of the first frame that much game time after the next one began.
    void PostMessage(std::string objectName, std::string operation, std::string text = {},
                     double delaySeconds = 0);

    // Tells every created component that the application was paused or resumed.
    void SetApplicationPaused(bool paused);
    // The game paused by the player (or for them, when the window goes to the background): frames
    // go on taking input and laying out and drawing the UI and the picture, but game time stands
    // still — no physics steps, frame hooks, animators, delayed calls, routines, tweens or
    // after-update hooks — and sound is paused, so everything resumes exactly where it stood.
    // A component that must run while paused (the pause screen itself) says so with
    // Component::RunWhilePaused; it alone gets its frame hook then.
    void SetGamePaused(bool paused);
    bool GamePaused() const { return gamePaused; }

    // ---- scene loading ----
    // At the end of this frame: every object not kept through loads is destroyed (their
    // destroyed hooks run), then `build` fills the new scene.
    void RequestSceneLoad(std::string sceneName, std::function<void(World&)> build);
    bool SceneLoadPending() const { return static_cast<bool>(pendingLoad); }
    const std::string& SceneName() const { return sceneName; }
    void SetSceneName(std::string name) { sceneName = std::move(name); }
    // Runs the end-of-frame work now (tests and start-up use it outside a frame).
    void EndFrame();

    // ---- engine systems ----
    template <class T>
    static constexpr SystemSlot SlotOf() {
        if constexpr (requires { T::Slot; }) return T::Slot;
        return SystemSlot::Other;
    }
    // The world's system of type T, made and put in its slot the first time it is asked for.
    template <class T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) return *found;
        return static_cast<T&>(Insert(typeid(T), SlotOf<T>(), std::make_unique<T>()));
    }
    // Puts in a system made elsewhere (a renderer needs its GL context first), in its slot;
    // it replaces one of the same type.
    template <class T>
    T& InstallSystem(std::unique_ptr<T> system) {
        T& installed = *system;
        RemoveSystem<T>();
        Insert(typeid(T), SlotOf<T>(), std::move(system));
        return installed;
    }
    // Takes a system out (before what it needs, a GL context, goes away).
    template <class T>
    void RemoveSystem() {
        for (auto it = systems.begin(); it != systems.end(); ++it)
            if (it->type == typeid(T)) {
                std::replace(systemWalk.begin(), systemWalk.end(), static_cast<WorldSystem*>(it->system.get()),
                             static_cast<WorldSystem*>(nullptr));
                systems.erase(it);
                return;
            }
    }
    template <class T>
    T* FindSystem() const {
        // Asked for many times a frame: the slot, a number, rules most out before the type's
        // name is compared.
        constexpr SystemSlot slot = SlotOf<T>();
        for (const InstalledSystem& s : systems)
            if (s.slot == slot && s.type == typeid(T)) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    // The installed systems' slots in the order they take their turns (tests, tools).
    std::vector<SystemSlot> SystemOrder() const;
    // The phase the frame is in; EndOfFrame between frames.
    FramePhase CurrentPhase() const { return phase; }

    // What the headless runner prints at the end of a run; components may add keys.
    nlohmann::json& Summary();
    // A writer fills in its keys when the summary is asked for (WriteSummary), so what changes
    // every frame (a distance, hit points) costs nothing until then. It ends with `owner`.
    void AddSummaryWriter(const Component& owner, std::function<void(nlohmann::json&)> writer);
    // Runs the writers of live owners into Summary() and returns it.
    nlohmann::json& WriteSummary();

    // Destroys every object, kept ones too, running their hooks (the world's own end).
    void DestroyEverything();

private:
    friend class SceneObject;
    friend class Component;
    friend class ComponentLifecycle;
    friend class ObjectBuilder;

    void RunStartPass();
    void DestroyNow(SceneObject* object);
    // A destroyed component leaves the systems that serve it, its routines and the world's lists.
    void Unhook(Component& component);
    // Takes the roots DestroyNow ended (and emptied) out of the list, in one pass, and frees them.
    void FreeEndedRoots();
    void DestroyComponentNow(Component* component);
    void ProcessDestructions();
    void TakeRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> ReleaseFromParent(SceneObject* object);
    void Register(Component* component);
    void Unregister(Component* component);
    // A component found switched off leaves the start and hook lists until it is enabled again
    // (pooled zombies, hidden panels), so a frame never walks what cannot run.
    void Park(Component* component);
    void Unpark(Component* component);
    // A component leaves the frame-hook list by its own word, and goes back to its place.
    void SleepFrameHook(Component* component);
    void WakeFrameHook(Component* component);
    // Puts a component at the end of each hook list it may have, as the newest.
    void AppendToHookLists(Component* component, uint8_t without);
    void CompactLive();
    void DeliverPostedMessages();
    WorldSystem& Insert(std::type_index type, SystemSlot slot, std::unique_ptr<WorldSystem> system);
    // Gives each system installed when the phase began its turn, once. A hook may make a system
    // (the first ask for one installs it, perhaps ahead of the one whose turn it is): the walk
    // goes over a copy of the list, so nobody is passed twice, and the newcomer takes its turns
    // from the next phase on. A system taken out meanwhile is skipped.
    template <class Hook>
    void ForEachSystem(Hook hook) {
        systemWalk.clear();
        for (const InstalledSystem& s : systems) systemWalk.push_back(s.system.get());
        for (size_t i = 0; i < systemWalk.size(); ++i)
            if (WorldSystem* s = systemWalk[i]) hook(*s);
    }

    std::vector<std::unique_ptr<SceneObject>> roots;
    std::vector<Component*> live;  // created components in creation order; null = gone
    bool liveHasHoles = false;
    // Components not started yet, and those that may have each repeating hook (physics step,
    // frame, after-update), in creation order (a component switched back on rejoins at the
    // end); null = gone, started, parked, or found without it. A steady frame visits only
    // these, not every mesh and collider of the world nor what is switched off.
    std::vector<Component*> toStart;
    std::vector<Component*> hooked[Component::HookListCount];
    // Each list's members' hookOrder, slot for slot; a slot emptied keeps the order it had, so
    // the numbers stay sorted and a woken sleeper finds its place by them.
    std::vector<uint64_t> hookedOrder[Component::HookListCount];
    uint64_t nextHookOrder = 0;
    // The slot a list's walk is at and the end of what it visits (RunHook), moved on when a
    // sleeper goes back in before them; no walk while `end` is 0.
    struct HookWalk {
        size_t at = 0;
        size_t end = 0;
    };
    HookWalk walks[Component::HookListCount];
    bool hookListsHaveHoles = false;
    // Offers hook `which` to its list.
    template <class Call>
    void RunHook(Component::HookList which, uint8_t flag, Call call);
    void CompactHookLists();
    void RunPausedFrame();
    // The UI, the picture and the end of the frame: the tail of every frame, paused or not.
    void DrawAndEndFrame();
    std::vector<Ref<SceneObject>> pendingObjects;
    bool endedRoots = false;               // DestroyNow ended a root that is still in `roots`
    std::vector<SceneObject*> treeScratch;  // DestroyNow's walk, its room kept
    std::vector<Ref<Component>> pendingComponents;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    Clock clock;
    Random random;
    Invoker invoker;
    RoutineRunner routines;

    std::function<void(World&)> pendingLoad;
    std::string pendingSceneName;
    bool quitRequested = false;
    std::string sceneName;

    std::mutex postedMutex;
    struct Posted {
        std::string object, operation, text;
        double delay = 0;
        double due = 0;
    };
    std::vector<Posted> posted;     // guarded by postedMutex
    std::vector<Posted> scheduled;  // main thread: posted with a delay, waiting for their time

    struct InstalledSystem {
        std::type_index type;
        SystemSlot slot;
        std::unique_ptr<WorldSystem> system;
    };
    std::vector<InstalledSystem> systems;  // in slot order; in a slot, in the order installed
    std::vector<WorldSystem*> systemWalk;  // the phase's copy of `systems` (ForEachSystem); reused
    FramePhase phase = FramePhase::EndOfFrame;
    glm::vec2 screenSize{540, 960};
    glm::vec2 drawableSize{540, 960};
    bool gamePaused = false;
    long long framesRun = 0;
    bool applicationPaused = false;  // as the host says; components hear either pause once
    glm::vec2 pictureOrigin{0, 0};
    std::unique_ptr<nlohmann::json> summary;
    struct SummaryWriter {
        std::weak_ptr<LifeToken> owner;
        std::function<void(nlohmann::json&)> write;
    };
    std::vector<SummaryWriter> summaryWriters;

    World* previous = nullptr;
    static inline World* current = nullptr;
};

}  // namespace engine
