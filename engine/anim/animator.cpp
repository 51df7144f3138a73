#include "engine/anim/animator.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/anim/animator_system.h"
#include "engine/core/log.h"
#include "engine/render/render_world.h"
#include "engine/res/assets.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

template <class V, class Lerp>
V Sample(const std::vector<AnimationTrack::Key<V>>& keys, float t, Lerp lerp) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last key, so next is neither begin
    // nor end and next - 1 exists.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, auto& k) { return x < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return lerp(prev->value, next->value, f);
}

// Clips() returns a reference, so it needs a lasting empty list for an animator without a
// controller.
const std::vector<AnimationClipPtr> noClips;

// The copies of the events being fired, one per depth of firing (an event may make another
// animator fire its own); a deque, so a deeper one added leaves the others where they are.
struct EventLists {
    std::deque<std::vector<AnimationEvent>> copies;
    size_t depth = 0;
};
EventLists& FiringLists() {
    static thread_local EventLists lists;
    return lists;
}

}  // namespace

void RegisterAnimationComponents() {
    ComponentRegistry::Global()
        .Register<Animator>("Animator")
        .Field("controller", &Animator::controllerPath)
        .Field("cullingMode", &Animator::cullingMode);
}

// A controller set beforehand wins over the path. After a failed load there is no controller, and
// Step and Pose return at once.
void Animator::OnCreated() {
    if (!controller && !controllerPath.empty()) {
        Assets* assets = Assets::Current();
        AnimatorControllerPtr loaded = assets ? AnimatorController::Load(*assets, controllerPath) : nullptr;
        if (!loaded) {
            Log::Error("Animator on '" + Object().Path() + "': no controller at '" + controllerPath + "'");
            return;
        }
        controller = loaded;
    }
    Rebind();
}

void Animator::OnEnabled() {
    Restart();
    GetWorld().GetSystem<AnimatorSystem>().animators.Add(this);
}

void Animator::OnDisabled() {
    if (auto* system = GetWorld().FindSystem<AnimatorSystem>()) system->animators.Remove(this);
}

void Animator::Restart() {
    ClearTriggers();
    if (controller) Enter(controller->entry);
}

void Animator::SetController(AnimatorControllerPtr c) {
    controller = std::move(c);
    Rebind();
}

const std::vector<AnimationClipPtr>& Animator::Clips() const { return controller ? controller->clips : noClips; }

void Animator::Rebind() {
    cullTransforms = cullingMode == "CullUpdateTransforms";
    if (!cullTransforms && cullingMode != "AlwaysAnimate")
        Log::Error("Animator on '" + Object().Path() + "': no culling mode named '" + cullingMode +
                   "' (AlwaysAnimate or CullUpdateTransforms); it always animates");
    bindings.clear();
    clipBindings.clear();
    targets.clear();
    targetObjects.clear();
    stateClips.clear();
    clipDrivesMore.clear();
    posed = {};
    if (!controller) return;
    // Room for every trigger the controller has, so the first set of each allocates nothing.
    triggers.reserve(controller->parameters.size());
    for (const AnimatorState& s : controller->states) {
        const auto at = std::find(controller->clips.begin(), controller->clips.end(), s.clip);
        stateClips.push_back(static_cast<size_t>(at - controller->clips.begin()));
    }
    for (auto& clip : controller->clips) {
        clipDrivesMore.push_back(std::any_of(clip->tracks.begin(), clip->tracks.end(), [](const AnimationTrack& t) {
            return !t.active.empty() || !t.color.empty() || !t.alpha.empty() || !t.anchoredPosition.empty();
        }));
        const auto first = static_cast<uint32_t>(bindings.size());
        const size_t bindable = std::min<size_t>(clip->tracks.size(), UINT16_MAX);
        if (bindable < clip->tracks.size())
            Log::Error("Animator on '" + Object().Path() + "': clip '" + clip->name + "' has more tracks than an animator binds; the first " +
                       std::to_string(bindable) + " play");
        for (size_t k = 0; k < bindable; ++k) {
            const AnimationTrack& track = clip->tracks[k];
            auto known = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.path == track.path; });
            if (known == targets.end()) {
                SceneObject* found = Object().Find(track.path);
                known = targets.insert(targets.end(), Target{track.path, Ref<SceneObject>(found), {}, {}, {}});
            }
            // A missing child is left alone, as a missing bone would be.
            if (!known->object || known - targets.begin() >= UINT16_MAX) continue;
            bindings.push_back({static_cast<uint16_t>(k), static_cast<uint16_t>(known - targets.begin())});
        }
        clipBindings.emplace_back(first, static_cast<uint32_t>(bindings.size()));
    }
    for (const Target& t : targets) targetObjects.push_back(t.object.Get());
    targetsCheckedAt = SceneObject::EndedCount();
    ClearTriggers();
    Enter(controller->entry);
}

void Animator::SetTrigger(std::string_view name) {
    if (controller && !controller->HasParameter(name)) {
        Log::Warning("Animator on '" + Object().Path() + "': no trigger named '" + std::string(name) + "'");
        return;
    }
    Trigger* trigger = FindTrigger(name);
    if (!trigger) trigger = &triggers.emplace_back(Trigger{std::string(name), false});
    if (!trigger->set) ++triggersSet;
    trigger->set = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Trigger* trigger = FindTrigger(name); trigger && trigger->set) {
        trigger->set = false;
        --triggersSet;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    for (const Trigger& t : triggers)
        if (t.name == name) return t.set;
    return false;
}

Animator::Trigger* Animator::FindTrigger(std::string_view name) {
    for (Trigger& t : triggers)
        if (t.name == name) return &t;
    return nullptr;
}

void Animator::ClearTriggers() {
    for (Trigger& t : triggers) t.set = false;
    triggersSet = 0;
}

std::string Animator::CurrentStateName() const {
    if (!controller || state < 0) return {};
    return controller->states[static_cast<size_t>(state)].name;
}

void Animator::Enter(int index) {
    state = index;
    stateTime = 0;
    ended = false;
    Pose();
}

bool Animator::TakeTriggerTransition() {
    if (triggersSet == 0) return false;
    // Transitions from any state come first, then those of the current state, in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& t : controller->transitions) {
            if (t.trigger.empty()) continue;
            if (pass == 0 ? t.from != -1 : t.from != state) continue;
            Trigger* trigger = FindTrigger(t.trigger);
            if (!trigger || !trigger->set) continue;
            trigger->set = false;
            --triggersSet;
            Enter(t.to);
            return true;
        }
    }
    return false;
}

bool Animator::TakeEndTransition() {
    for (auto& t : controller->transitions) {
        if (!t.atEnd || !t.trigger.empty() || t.from != state) continue;
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveEnd) {
    const auto inWindow = [&](const AnimationEvent& e) {
        return e.time >= from && (e.time < to || (inclusiveEnd && e.time <= to));
    };
    // Most steps pass no event: only then is the list copied (an event may add events to it,
    // or end this animator), into a list kept for its depth of nested firing, so a gun's shot
    // event allocates nothing once warm.
    if (std::none_of(clip.Events().begin(), clip.Events().end(), inWindow)) return;
    EventLists& lists = FiringLists();
    if (lists.copies.size() <= lists.depth) lists.copies.emplace_back();
    std::vector<AnimationEvent>& events = lists.copies[lists.depth];
    events.assign(clip.Events().begin(), clip.Events().end());
    struct Depth {
        size_t& depth;
        ~Depth() { --depth; }
    } depth{++lists.depth};
    Ref<Animator> self(this);
    for (auto& e : events) {
        if (!inWindow(e)) continue;
        bool received = false;
        // The receivers are taken first (a receiver may add or remove components), in place.
        constexpr size_t InlineCount = 16;
        std::array<Ref<Component>, InlineCount> inlineReceivers;
        std::vector<Ref<Component>> moreReceivers;
        size_t count = 0;
        for (auto& c : Object().Components()) {
            if (!c->HasCall(e.functionName) || c->IsDestroying()) continue;
            if (count < InlineCount)
                inlineReceivers[count] = Ref<Component>(c.get());
            else
                moreReceivers.emplace_back(c.get());
            ++count;
        }
        const auto call = [&](const Ref<Component>& r) {
            if (Component* c = r.Get()) received |= c->CallByName(e.functionName, e.argument);
        };
        for (size_t i = 0; i < std::min(count, InlineCount); ++i) call(inlineReceivers[i]);
        for (const auto& r : moreReceivers) call(r);
        if (!received)
            Log::Error("animation event '" + e.functionName + "' of clip '" + clip.name + "' has no receiver on '" +
                       Object().Path() + "'");
        if (!self || !IsActiveAndEnabled()) return;
    }
}

void Animator::Step(float dt) {
    if (!controller || state < 0) return;
    TakeTriggerTransition();
    const AnimatorState& current = controller->states[static_cast<size_t>(state)];
    const int entered = state;
    if (!current.clip) return;
    const AnimationClip& clip = *current.clip;
    // At most a few dozen passes of a looping clip in one step (real clips and speeds make one or
    // two): an animator sped up beyond reason would loop for ever once a float cannot count the
    // passes any more. A speed at or below 0, or one that is not a number, holds the state.
    constexpr float maxPassesPerStep = 64;
    float advance = dt * speed * current.speed;
    if (!(advance > 0)) advance = 0;
    advance = std::min(advance, clip.length * maxPassesPerStep);
    if (ended) return;

    float from = stateTime;
    float to = stateTime + advance;
    if (current.loop) {
        while (to >= clip.length) {
            FireEvents(clip, from, clip.length, true);
            if (state != entered || !IsActiveAndEnabled()) return;
            to -= clip.length;
            from = 0;
        }
        FireEvents(clip, from, to, false);
        if (state != entered) return;
        stateTime = to;
    } else if (to >= clip.length) {
        FireEvents(clip, from, clip.length, true);
        if (state != entered) return;
        stateTime = clip.length;
        ended = true;
        // The last pose holds even when an end event turned the animator off (a panel's
        // opening clip ends by switching its animator off).
        Pose();
        if (!IsActiveAndEnabled()) return;
        TakeEndTransition();
        return;
    } else {
        FireEvents(clip, from, to, false);
        if (state != entered) return;
        stateTime = to;
    }
    Pose();
}

void Animator::PrefetchOwn() const {
    __builtin_prefetch(this);  // the object it is on
    __builtin_prefetch(&targetObjects);
    __builtin_prefetch(&controller);
    __builtin_prefetch(&posed);
}

void Animator::PrefetchLists() const {
    Object().PrefetchActive();
    __builtin_prefetch(targetObjects.data());
    if (targetObjects.size() > 8) __builtin_prefetch(targetObjects.data() + 8);
    if (posed.first < bindings.size()) __builtin_prefetch(&bindings[posed.first]);
}

void Animator::PrefetchParts() const {
    if (cullTransforms) return;  // it may pose none of them
    // Since an object ended, the list may name one that is gone: Pose looks it over first.
    if (targetsCheckedAt != SceneObject::EndedCount()) return;
    for (SceneObject* object : targetObjects)
        if (object) object->GetTransform().PrefetchLocal();
}

void Animator::Pose() {
    if (!controller || state < 0 || static_cast<size_t>(state) >= stateClips.size()) return;
    // What the state poses, looked up in the lists when the state changes, not every frame.
    if (state != posed.state) {
        const size_t index = stateClips[static_cast<size_t>(state)];
        if (index >= clipBindings.size()) return;
        posed = {state, controller->clips[index].get(), clipBindings[index].first, clipBindings[index].second,
                 clipDrivesMore[index]};
    }
    bool transforms = true;
    if (cullTransforms)
        if (const RenderWorld* look = GetWorld().FindSystem<RenderWorld>()) transforms = look->pictureWanted;
    if (!transforms && !posed.drivesMore) return;
    if (targetsCheckedAt != SceneObject::EndedCount()) {
        for (size_t t = 0; t < targets.size(); ++t) targetObjects[t] = targets[t].object.Get();
        targetsCheckedAt = SceneObject::EndedCount();
    }
    // The parts lie all over the heap: their poses are asked for together, so their cache
    // misses overlap instead of coming one after another.
    if (transforms)
        for (SceneObject* object : targetObjects)
            if (object) object->GetTransform().PrefetchLocal();
    for (uint32_t i = posed.first; i < posed.end; ++i) {
        const Binding& b = bindings[i];
        SceneObject* object = targetObjects[b.target];
        if (!object) continue;
        Target& target = targets[b.target];
        const AnimationTrack& track = posed.clip->tracks[b.track];
        if (transforms) {
            Transform& t = object->GetTransform();
            if (!track.position.empty())
                t.SetLocalPosition(Sample(track.position, stateTime, [](auto a, auto b, float f) { return glm::mix(a, b, f); }));
            if (!track.rotation.empty())
                t.SetLocalRotation(Sample(track.rotation, stateTime, [](auto a, auto b, float f) { return glm::slerp(a, b, f); }));
            if (!track.scale.empty())
                t.SetLocalScale(Sample(track.scale, stateTime, [](auto a, auto b, float f) { return glm::mix(a, b, f); }));
        }
        if (!track.active.empty() && object != &Object()) {
            const bool on = Sample(track.active, stateTime, [](bool a, bool, float) { return a; });
            object->SetActive(on);
        }
        if (!track.color.empty() || !track.alpha.empty() || !track.anchoredPosition.empty()) PoseUi(track, target, *object);
    }
}

void Animator::PoseUi(const AnimationTrack& track, Target& b, SceneObject& target) {
    const auto mix = [](auto a, auto c, float f) { return glm::mix(a, c, f); };
    if (!track.color.empty()) {
        if (!b.graphic) b.graphic = Ref<Graphic>(target.GetComponent<Graphic>());
        if (Graphic* g = b.graphic.Get()) g->color = Sample(track.color, stateTime, mix);
    }
    if (!track.alpha.empty()) {
        if (!b.group) b.group = Ref<CanvasGroup>(target.GetComponent<CanvasGroup>());
        if (CanvasGroup* group = b.group.Get()) group->alpha = Sample(track.alpha, stateTime, mix);
    }
    if (!track.anchoredPosition.empty()) {
        if (!b.rect) b.rect = Ref<RectTransform>(target.GetComponent<RectTransform>());
        if (RectTransform* rect = b.rect.Get()) rect->SetAnchoredPosition(Sample(track.anchoredPosition, stateTime, mix));
    }
}

}  // namespace engine
