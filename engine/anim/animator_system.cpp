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
    if (component.SystemParts() & Component::AnimatorPart) animators.Remove(static_cast<Animator*>(&component));
}

}  // namespace engine
