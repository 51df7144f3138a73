// engine/anim/animator_system.h — the world's animators, advanced in the frame's animator
// phase: after every frame hook and before the delayed calls, routines and tweens that are due.
// Clip events therefore fire after the frame hooks of the same frame. Animators join the list
// when enabled and leave when disabled or destroyed.
#pragma once

#include "engine/scene/component_list.h"
#include "engine/scene/world.h"

namespace engine {

class Animator;

class AnimatorSystem final : public WorldSystem {
public:
    static constexpr SystemSlot Slot = SystemSlot::Animation;

    void OnAnimators(World& world, float deltaSeconds) override;
    void OnComponentDestroyed(Component& component) override;
    size_t AnimatorCount() const { return animators.Count(); }

private:
    friend class Animator;
    ComponentList<Animator> animators;
};

}  // namespace engine
