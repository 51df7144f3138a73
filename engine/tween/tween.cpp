/*
 * Runs tweens and sequences: the factory functions at the bottom fill a TweenState and add it to
 * the world's TweenSystem, and the handles edit that shared state. OnTweens calls Advance on each
 * top-level state, which captures the start values once, counts passes and hands the position in
 * time to Seek, the step that writes values. A sequence is a state whose Seek drives its children,
 * so a child is never advanced by the system itself. Killing only clears the active flag; the
 * state leaves the list at the end of the next OnTweens.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_state.h"

namespace engine {

// ---- TweenState ----

void TweenState::Start() {
    // The start values are captured once, so later passes of a loop replay from the same values
    // and not from where the last pass ended.
    if (started) return;
    started = true;
    if (motion != Motion::None) {
        CaptureMotion();
    } else if (capture) {
        capture();
    }
}

namespace {

// Brings an angle difference into -180..180, the shorter way round. From 350 to 10 the raw
// difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20.
float WrapDelta(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void TweenState::CaptureMotion() {
    Transform& t = *transform;
    switch (motion) {
        case Motion::Move: from = t.Position(); break;
        case Motion::LocalMove: from = t.LocalPosition(); break;
        case Motion::LocalMoveAxis: from[axis] = t.LocalPosition()[axis]; break;
        case Motion::Rotate:
        case Motion::LocalRotate:
            from = motion == Motion::LocalRotate ? t.LocalEulerAngles() : t.EulerAngles();
            for (int i = 0; i < 3; ++i) {
                // The turn is kept as a difference, so a fast turn from 350 to 10 runs up to 370
                // and does not go back through 180. Without fastTurn, 0 to 720 keeps its full 720.
                const float d = end[i] - from[i];
                delta[i] = fastTurn ? WrapDelta(d) : d;
            }
            break;
        case Motion::Scale: from = t.LocalScale(); break;
        case Motion::None: break;
    }
}

void TweenState::ApplyMotion(float e) {
    Transform& t = *transform;
    switch (motion) {
        case Motion::Move: t.SetPosition(glm::mix(from, end, e)); break;
        case Motion::LocalMove: t.SetLocalPosition(glm::mix(from, end, e)); break;
        case Motion::LocalMoveAxis: {
            // The position is read anew on each call and only one coordinate replaced, so tweens
            // on the other axes can run at the same time.
            glm::vec3 p = t.LocalPosition();
            p[axis] = from[axis] + (end[axis] - from[axis]) * e;
            t.SetLocalPosition(p);
            break;
        }
        case Motion::Rotate: t.SetEulerAngles(from + delta * e); break;
        case Motion::LocalRotate: t.SetLocalEulerAngles(from + delta * e); break;
        case Motion::Scale: t.SetLocalScale(glm::mix(from, end, e)); break;
        case Motion::None: break;
    }
}

// Puts the state at `time` within one pass without touching elapsed or the loop count. Advance and
// Complete call it on a top-level state, and a sequence calls it on its children with their local
// time.
void TweenState::Seek(float time) {
    if (!isSequence) {
        if (TargetGone()) return;
        Start();
        // A zero duration counts as finished, which also avoids the division. At the end the curve
        // is bypassed, so the last value written is the end value itself.
        const float progress = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
        const float eased = progress >= 1.0f ? 1.0f : Evaluate(ease, progress);
        if (motion != Motion::None) {
            ApplyMotion(eased);
        } else if (apply) {
            apply(eased);
        }
        return;
    }
    // A nested sequence is reached through Seek and not through Start, and Rewind skips children
    // that are not marked as started.
    started = true;
    for (auto& step : steps) {
        if (time + 1e-6f < step.at) continue;
        if (step.callback) {
            if (!step.done) {
                // Marked before the call: if the callback completes this sequence, the Seek inside
                // Complete must not run the same callback again.
                step.done = true;
                step.callback();
            }
            continue;
        }
        TweenState& child = *step.tween;
        // A child killed through its own handle is skipped, but its stretch of the timeline
        // remains.
        if (step.done || !child.active) continue;
        if (child.TargetGone()) {
            step.done = true;
            continue;
        }
        const float local = time - step.at;
        child.Seek(local);
        // A child starting at 0.2 and lasting 0.3 gets local time 0.35 when the sequence is at
        // 0.55. Its progress is clamped to 1, so it lands on its end value before its callback
        // runs. The child stays active, which lets a looping sequence play it again after Rewind
        // clears `done`.
        if (local + 1e-6f >= child.duration) {
            step.done = true;
            if (child.onComplete) child.onComplete();
        }
    }
}

void TweenState::Rewind() {
    // Back to the start values, latest steps first, so the earliest start wins.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        it->done = false;
        if (it->tween && it->tween->started && !it->tween->TargetGone()) it->tween->Seek(0);
    }
}

// Moves a top-level state on by one frame and returns whether it is still running. A state whose
// target is gone ends here without its completion callback.
bool TweenState::Advance(float dt) {
    if (!active) return false;
    if (TargetGone()) {
        active = false;
        return false;
    }
    Start();
    elapsed += dt;
    // One long frame can finish several passes. With a duration of 0.5, endless loops and 1.2
    // seconds elapsed, two passes complete and the final Seek gets 0.2. The tolerance can end a
    // pass slightly early, hence the clamp to zero on what is left over.
    while (elapsed + 1e-6f >= duration) {
        Seek(duration);
        if (!active) return false;  // killed by one of its own steps
        ++loopsDone;
        if (loops >= 0 && loopsDone >= loops) {
            // Cleared before the callback, so a Kill(true) made from inside it returns at once and
            // does not call back twice.
            active = false;
            if (onComplete) onComplete();
            return false;
        }
        // Another pass from the start values.
        elapsed = duration > 0 ? std::max(0.0f, elapsed - duration) : 0.0f;
        if (isSequence) Rewind();
        if (duration <= 0) return true;  // a zero-length loop passes once a frame
    }
    Seek(elapsed);
    return active;
}

// Jumps to the end of a single pass, whatever loops remain. For a sequence, that Seek also runs
// each step callback not yet done.
void TweenState::Complete() {
    if (!active) return;
    if (!TargetGone()) {
        Start();
        Seek(duration);
    }
    active = false;
    // Completing on a kill still calls back, but never into an owner that is gone.
    if (onComplete && !OwnerGone()) onComplete();
}

// ---- TweenSystem ----

void TweenSystem::OnTweens(World&, float deltaSeconds) {
    // Tweens made by completion callbacks wait for the next frame.
    const size_t count = tweens.size();
    // Held by the list until the erase below, whatever the callbacks do (they may add tweens,
    // moving the list, but never take one out of it), so a plain pointer is enough.
    for (size_t i = 0; i < count && i < tweens.size(); ++i) {
        TweenState* t = tweens[i].get();
        // Each state is a block of its own: the ones a few turns ahead are fetched meanwhile.
        if (i + 4 < tweens.size()) __builtin_prefetch(tweens[i + 4].get());
        // Its sequence drives it through Seek; advancing it here too would play it twice.
        if (t->inSequence) continue;
        t->Advance(deltaSeconds);
    }
    // A state inside a sequence can leave the list because the sequence's steps share ownership of
    // it.
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& t) { return !t->active || t->inSequence; });
}

int TweenSystem::KillWhere(const std::function<bool(const TweenState&)>& chosen, bool complete) {
    int killed = 0;
    // Completion callbacks may start or kill tweens: those they start (at the end of the list,
    // which only the frame's advance shortens) are not looked at.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count && i < tweens.size(); ++i) {
        // A copy of the pointer, since a completion callback may add tweens and so move the list's
        // storage.
        std::shared_ptr<TweenState> t = tweens[i];
        // Tweens inside a sequence are passed over even when their target matches; they are
        // stopped through their own handle or by killing the sequence.
        if (!t->active || t->inSequence || !chosen(*t)) continue;
        ++killed;
        if (complete) {
            t->Complete();
        } else {
            t->active = false;
        }
    }
    return killed;
}

int TweenSystem::Kill(const void* target, bool complete) {
    // Compares plain addresses, so a null target selects the top-level tweens that have none, such
    // as a sequence without SetTarget.
    return KillWhere([target](const TweenState& t) { return t.target == target; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere([](const TweenState&) { return true; }, complete);
}

// Counts a sequence as one, whatever it contains. A tween whose target has gone still counts until
// the next update, although IsActive already reports false for it.
int TweenSystem::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
                                          [](auto& t) { return t->active && !t->inSequence; }));
}

// ---- handles ----

Tween& Tween::SetEase(Ease ease) {
    if (state) state->ease = ease;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state) state->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::SetLoops(int loops) {
    // Zero is stored as one pass; a negative count never reaches the end test in Advance.
    if (state) state->loops = loops == 0 ? 1 : loops;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (state) state->target = target;
    return *this;
}
Tween& Tween::SetOwner(const Component& owner) {
    if (state) state->ownerLife = owner.Life();
    return *this;
}
void Tween::Kill(bool complete) {
    if (!state || !state->active) return;
    if (complete) {
        state->Complete();
    } else {
        state->active = false;
    }
}
bool Tween::IsActive() const { return state && state->active && !state->TargetGone(); }
float Tween::Duration() const { return state ? state->duration : 0; }
float Tween::Elapsed() const { return state ? state->elapsed : 0; }

// The sequence is in the system's list from construction on, so fill it before the next update:
// one that is still empty then has no duration and finishes a pass at once.
Sequence::Sequence(World& world, const Component* owner) {
    auto s = TweenSystem::NewState();
    s->world = &world;
    s->isSequence = true;
    s->target = nullptr;
    if (owner) s->ownerLife = owner->Life();
    world.GetSystem<TweenSystem>().Add(s);
    tween = Tween(s);
}

// Places a child at `at` and stretches the timeline to cover it. After an Append of 0.5 and a Join
// of 0.8, both start at 0, the duration is 0.8, and the next Append starts there. The child's
// duration is read now, so a nested sequence must be filled before it is inserted.
Sequence& Sequence::Insert(float at, Tween child) {
    auto& s = *tween.State();
    if (!child.State()) return *this;
    // Takes the child out of the system's own advance and kill passes. Seek plays it for one pass,
    // so loops set on it earlier do not apply.
    child.State()->inSequence = true;
    child.State()->loops = 1;
    s.steps.push_back({at, child.State(), nullptr, false});
    s.duration = std::max(s.duration, at + child.Duration());
    lastStart = at;
    return *this;
}
Sequence& Sequence::Append(Tween child) { return Insert(tween.State()->duration, std::move(child)); }
Sequence& Sequence::Join(Tween child) { return Insert(lastStart, std::move(child)); }
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto& s = *tween.State();
    // Takes no time on the timeline: a tween appended next starts at the same moment but comes
    // later in the steps, so the callback runs first.
    s.steps.push_back({s.duration, nullptr, std::move(callback), false});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves; lastStart stays, so a Join after an interval still lines up with the
    // last tween placed.
    tween.State()->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::SetLoops(int loops) {
    tween.SetLoops(loops);
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> callback) {
    tween.OnComplete(std::move(callback));
    return *this;
}
Sequence& Sequence::SetTarget(const void* target) {
    tween.SetTarget(target);
    return *this;
}
Sequence& Sequence::SetOwner(const Component& owner) {
    tween.SetOwner(owner);
    return *this;
}
void Sequence::Kill(bool complete) { tween.Kill(complete); }
bool Sequence::IsActive() const { return tween.IsActive(); }
float Sequence::Duration() const { return tween.Duration(); }

namespace tween {
namespace {

// Builds a tween from closures: `capture` runs once at the first update, `apply` gets the eased
// progress at each step.
Tween Make(World& world, const std::shared_ptr<LifeToken>& life, const void* target, float duration,
           std::function<void()> capture, std::function<void(float)> apply) {
    auto s = TweenSystem::NewState();
    s->world = &world;
    s->life = life;
    s->target = target;
    s->duration = std::max(0.0f, duration);
    s->capture = std::move(capture);
    s->apply = std::move(apply);
    world.GetSystem<TweenSystem>().Add(s);
    return Tween(s);
}

// Stores a transform tween as plain data instead of closures. The raw transform pointer relies on
// the life token taken beside it, so check TargetGone before using it.
Tween MakeMotion(Transform& t, TweenState::Motion motion, const glm::vec3& end, float duration) {
    auto s = TweenSystem::NewState();
    s->world = &t.GetWorld();
    s->life = t.Life();
    s->target = &t;
    s->duration = std::max(0.0f, duration);
    s->motion = motion;
    s->transform = &t;
    s->end = end;
    t.GetWorld().GetSystem<TweenSystem>().Add(s);
    return Tween(s);
}

// Moves one local coordinate (0 x, 1 y, 2 z), leaving the others to whatever else moves them.
Tween LocalMoveAxis(Transform& t, int axis, float end, float duration) {
    glm::vec3 ends(0);
    ends[axis] = end;
    Tween made = MakeMotion(t, TweenState::Motion::LocalMoveAxis, ends, duration);
    // Setting this after the tween was added is fine, because nothing is captured before its first
    // update.
    made.State()->axis = axis;
    return made;
}

Tween RotateTween(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode, bool local) {
    Tween made = MakeMotion(t, local ? TweenState::Motion::LocalRotate : TweenState::Motion::Rotate, endEuler, duration);
    made.State()->fastTurn = mode == RotateMode::Fast;
    return made;
}

}  // namespace

Tween Move(Transform& t, const glm::vec3& end, float duration) {
    return MakeMotion(t, TweenState::Motion::Move, end, duration);
}

Tween LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return MakeMotion(t, TweenState::Motion::LocalMove, end, duration);
}

Tween LocalMoveX(Transform& t, float end, float duration) { return LocalMoveAxis(t, 0, end, duration); }
Tween LocalMoveY(Transform& t, float end, float duration) { return LocalMoveAxis(t, 1, end, duration); }
Tween LocalMoveZ(Transform& t, float end, float duration) { return LocalMoveAxis(t, 2, end, duration); }

Tween Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateTween(t, endEuler, duration, mode, false);
}

Tween LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateTween(t, endEuler, duration, mode, true);
}

Tween Scale(Transform& t, const glm::vec3& end, float duration) {
    return MakeMotion(t, TweenState::Motion::Scale, end, duration);
}

Tween Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

Tween Color(Component& target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
            const glm::vec4& end, float duration) {
    // Shared by both closures, so what the capture writes is what the apply reads; a plain
    // captured value would give each its own copy.
    auto from = std::make_shared<glm::vec4>();
    return Make(
        target.GetWorld(), target.Life(), &target, duration, [get, from] { *from = get(); },
        [set, from, end](float e) { set(glm::mix(*from, end, e)); });
}

Tween Fade(Component& target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
           float endAlpha, float duration) {
    auto from = std::make_shared<float>();
    return Make(
        target.GetWorld(), target.Life(), &target, duration, [get, from] { *from = get().a; },
        [get, set, from, endAlpha](float e) {
            // The colour is read again at each step, so changes made to red, green and blue
            // meanwhile are kept.
            glm::vec4 c = get();
            c.a = *from + (endAlpha - *from) * e;
            set(c);
        });
}

Tween Float(World& world, std::function<float()> get, std::function<void(float)> set, float end, float duration,
            Component* owner) {
    auto from = std::make_shared<float>();
    return Make(
        world, owner ? owner->Life() : nullptr, owner, duration, [get, from] { *from = get(); },
        [set, from, end](float e) { set(*from + (end - *from) * e); });
}

Tween FloatFrom(World& world, float from, float end, float duration, std::function<void(float)> set,
                Component* owner) {
    // No capture is needed, as the start value is already held by the closure.
    return Make(
        world, owner ? owner->Life() : nullptr, owner, duration, nullptr,
        [set, from, end](float e) { set(from + (end - from) * e); });
}

int Kill(World& world, const void* target, bool complete) {
    auto* system = world.FindSystem<TweenSystem>();
    return system ? system->Kill(target, complete) : 0;
}

int KillAll(World& world, bool complete) {
    auto* system = world.FindSystem<TweenSystem>();
    return system ? system->KillAll(complete) : 0;
}

int ActiveCount(World& world) {
    auto* system = world.FindSystem<TweenSystem>();
    return system ? system->ActiveCount() : 0;
}

}  // namespace tween
}  // namespace engine
