#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"

namespace engine {

void AnimatorSystem::OnAnimators(World&, float deltaSeconds) {
    animators.Compact();
    // An animator enabled by a clip event of another joins the end and steps this frame too.
    animators.ForEach([deltaSeconds](Animator& animator) {
        if (animator.IsActiveAndEnabled()) animator.Step(deltaSeconds);
    });
}

void AnimatorSystem::OnComponentDestroyed(Component& component) {
    if (auto* animator = dynamic_cast<Animator*>(&component)) animators.Remove(animator);
}

}  // namespace engine
