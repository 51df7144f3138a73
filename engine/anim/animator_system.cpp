#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"

namespace engine {

void AnimatorSystem::OnAnimators(World&, float deltaSeconds) {
    animators.Compact();
    // A crowd's animators, their lists and their parts lie all over the heap, each found
    // through the one before: while one animator steps, the cache is asked for the animator
    // three on, for the lists of the one two on and for the parts of the next, so that most
    // of what a step reads is there when it comes to it.
    const auto ahead = [this](size_t i) { return i < animators.Slots() ? animators.At(i) : nullptr; };
    // An animator enabled by a clip event of another joins the end and steps this frame too.
    for (size_t i = 0; i < animators.Slots(); ++i) {
        if (const Animator* a = ahead(i + 3)) a->PrefetchOwn();
        if (const Animator* a = ahead(i + 2)) a->PrefetchLists();
        if (const Animator* a = ahead(i + 1)) a->PrefetchParts();
        Animator* animator = animators.At(i);
        if (animator && animator->IsActiveAndEnabled()) animator->Step(deltaSeconds);
    }
}

void AnimatorSystem::OnComponentDestroyed(Component& component) {
    if (component.SystemParts() & Component::AnimatorPart) animators.Remove(static_cast<Animator*>(&component));
}

}  // namespace engine
