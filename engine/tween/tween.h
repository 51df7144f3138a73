// engine/tween/tween.h — tweens: a value moved from where it is to an end value over a
// duration with an ease (out-quadratic unless told), then a completion callback.
//
//   auto t = engine::tween::LocalMove(gun.GetTransform(), {0, -5, 0}, 0.5f);
//   t.SetEase(engine::Ease::Linear).OnComplete([this] { Next(); });
//   t.Kill();        // stop where it is      t.Kill(true);  // jump to the end, call back
//
// A tween starts from the value it finds in its first update, so a tween made in a completion
// callback starts where the one before ended. It is driven by the frame clock (after the
// delayed calls and routines of the frame) and dies, silently, with its target — and with its
// owner, when it has one: give a tween or sequence the component whose callbacks it runs
// (SetOwner, or the owner argument), and a looping sequence of a panel ends with the panel,
// and no completion callback ever reaches a destroyed component.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class World;
struct TweenState;

// How a rotation tween turns: the shortest way for each angle, or exactly by the difference
// of the angles given (0 → 720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };

// A handle to a running tween; reads as inactive once it completed or was killed.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state(std::move(s)) {}

    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);
    // Plays `loops` times in all (-1: for ever), each time from the start value again.
    Tween& SetLoops(int loops);
    // What Kill(target) matches; tweens made on a transform or component have it already.
    Tween& SetTarget(const void* target);
    // Ends with `owner`, silently, whatever its target.
    Tween& SetOwner(const Component& owner);

    // Stops it; with complete, first puts the end value and calls the completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    float Duration() const;
    float Elapsed() const;

    const std::shared_ptr<TweenState>& State() const { return state; }

private:
    std::shared_ptr<TweenState> state;
};

// A tween made of tweens and callbacks on one timeline.
class Sequence {
public:
    // With an owner the whole sequence, its steps and callbacks, ends with it.
    explicit Sequence(World& world, const Component* owner = nullptr);
    // At the end of the timeline so far.
    Sequence& Append(Tween tween);
    // At the same start as the last one appended or joined.
    Sequence& Join(Tween tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& AppendInterval(float seconds);
    Sequence& Insert(float at, Tween tween);

    Sequence& SetLoops(int loops);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& SetTarget(const void* target);
    Sequence& SetOwner(const Component& owner);
    void Kill(bool complete = false);
    bool IsActive() const;
    float Duration() const;
    Tween AsTween() const { return tween; }

private:
    Tween tween;
    float lastStart = 0;
};

namespace tween {

Tween Move(Transform& transform, const glm::vec3& end, float duration);
Tween LocalMove(Transform& transform, const glm::vec3& end, float duration);
// One local coordinate; the others stay free for other tweens or code.
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
Tween Rotate(Transform& transform, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const glm::vec3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween Scale(Transform& transform, const glm::vec3& end, float duration);
Tween Scale(Transform& transform, float end, float duration);

// A colour (r, g, b, a) through a getter and setter on a target component: an image, a text
// or a material. The target's life decides the tween's.
Tween Color(Component& target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
            const glm::vec4& end, float duration);
// Only the alpha of such a colour.
Tween Fade(Component& target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
           float endAlpha, float duration);
// For types with GetColor() and SetColor(vec4).
template <class T>
Tween ColorOf(T& target, const glm::vec4& end, float duration) {
    return Color(
        target, [&target] { return target.GetColor(); }, [&target](const glm::vec4& c) { target.SetColor(c); }, end,
        duration);
}

// A plain float through a getter and setter. With an owner the tween dies with it.
Tween Float(World& world, std::function<float()> get, std::function<void(float)> set, float end, float duration,
            Component* owner = nullptr);
// From a given value instead of the getter's.
Tween FloatFrom(World& world, float from, float end, float duration, std::function<void(float)> set,
                Component* owner = nullptr);

// Kills every tween whose target is `target` (a transform, a component or what SetTarget set).
int Kill(World& world, const void* target, bool complete = false);
// Kills every tween of the world.
int KillAll(World& world, bool complete = false);
int ActiveCount(World& world);

}  // namespace tween
}  // namespace engine
