// engine/anim/animator.h — plays an animation state machine on its object: moves between
// states on triggers and at clip ends, poses child transforms from the clip's tracks, and
// calls clip events by name on the object's components (each once per pass of the clip).
// UI tracks drive the first Graphic, the CanvasGroup and the RectTransform of their child.
//
// Turning the animator on (enabling it or activating its object) restarts it from the entry
// state. It advances in the frame's animator phase (AnimatorSystem), after the frame hooks.
// Culling: "AlwaysAnimate" (the default) poses every step. "CullUpdateTransforms" leaves the
// transform tracks alone while no picture is drawn (a headless run): a pose is made afresh
// from the state and its time, so the next drawn frame shows exactly what it would have, and
// states, clip events and the active and UI tracks go on as ever. For models whose moving
// parts only show (a zombie's limbs), not for parts that game code reads (a gun's muzzle).
//
// Template fields: "controller" (a resource path such as "Animators/Handgun"), "cullingMode".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

class Animator final : public Component {
public:
    std::string controllerPath;
    std::string cullingMode = "AlwaysAnimate";
    unsigned SystemParts() const override { return AnimatorPart; }

    // Uses this controller from now on (and restarts).
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return controller; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // The clips of its controller (shared with every animator of that controller).
    const std::vector<AnimationClipPtr>& Clips() const;
    // Finds the child transforms of the tracks again and restarts from the entry state.
    void Rebind();
    // Back to the entry state with no trigger set, keeping the children it found (a pooled
    // zombie coming back, a gun drawn again).
    void Restart();

    std::string CurrentStateName() const;
    // Time played in the current state, in clip seconds.
    float StateTime() const { return stateTime; }
    // Advances by dt now (the animator phase does this every frame).
    void Step(float dt);

    // Ask the cache, ahead of a step, for what it reads: the animator itself; the lists it
    // poses from and its object's active flag; the parts it poses. Each asks only for what
    // the one before brought in.
    void PrefetchOwn() const;
    void PrefetchLists() const;
    void PrefetchParts() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Enter(int state);
    bool TakeTriggerTransition();
    bool TakeEndTransition();
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd);
    void Pose();

    // The index of each state's clip among the controller's clips (and in clipBindings).
    std::vector<size_t> stateClips;
    // Per clip: whether it has tracks other than transform ones (active, UI), which a culled
    // animator still poses.
    std::vector<bool> clipDrivesMore;
    // A child the tracks move, found once however many clips have a track for it.
    struct Target {
        std::string_view path;  // the tracks' own text, in the controller this keeps
        Ref<SceneObject> object;
        // Found when first posed, so a UI part added after binding is animated too.
        Ref<Graphic> graphic;
        Ref<CanvasGroup> group;
        Ref<RectTransform> rect;
    };
    // Small, so a crowd's animators read few cache lines of them a frame.
    struct Binding {
        uint16_t track;   // in its clip's tracks
        uint16_t target;  // in targets
    };
    void PoseUi(const AnimationTrack& track, Target& target, SceneObject& object);
    std::vector<Target> targets;
    // Every clip's bindings one after another in `bindings`; clipBindings[i] is clip i's
    // [first, end).
    std::vector<std::pair<uint32_t, uint32_t>> clipBindings;
    // Each target's object (nullptr once gone), as found when the count of ended objects was
    // last `targetsCheckedAt`: a crowd's animators pose from this short list, not by asking
    // every part's handle, whose tokens lie all over the heap.
    std::vector<SceneObject*> targetObjects;
    uint64_t targetsCheckedAt = 0;
    std::vector<Binding> bindings;
    // What every step reads, side by side (a crowd's animators are many cache lines apart).
    AnimatorControllerPtr controller;
    bool cullTransforms = false;  // from cullingMode
    int triggersSet = 0;
    int state = -1;
    float stateTime = 0;
    bool ended = false;
    float speed = 1;
    // The state posed last, its clip's bindings and whether that clip drives more than poses.
    struct Posed {
        int state = -1;
        const AnimationClip* clip = nullptr;
        uint32_t first = 0, end = 0;
        bool drivesMore = false;
    } posed;
    // Triggers by name, each given its place the first time it is set, then set or not: a gun
    // sets one a shot, and a place kept allocates nothing.
    struct Trigger {
        std::string name;
        bool set = false;
    };
    std::vector<Trigger> triggers;
    Trigger* FindTrigger(std::string_view name);
    void ClearTriggers();
};

void RegisterAnimationComponents();

}  // namespace engine
