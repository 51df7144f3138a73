/*
 * Maps the engine's component callbacks onto the panel's hooks and replays the opening animation
 * on each show. OnCreated fills t and animator before it calls OnAwake and OnRegEvent, so both
 * hooks can use them.
 */
#include "game/ui/ui_panel_behaviour.h"

#include "engine/scene/scene_object.h"

namespace game {

engine::Routine UIPanelBehaviour::OnStart() { co_return; }

// Taken by value, the arguments live in the routine's own frame, not the caller's.
engine::Routine UIPanelBehaviour::Show(PanelArgs args) {
    if (engine::Animator* a = animator.Get()) {
        a->SetSpeed(ShowAnimatorSpeed);
        // Turning it on restarts it from its entry state: the opening clip plays again.
        if (a->Enabled()) a->Restart();
        // OnCloseAnimator may have left the animator off since the last show.
        a->SetEnabled(true);
    }
    OnShow(args);
    co_return;
}

void UIPanelBehaviour::OnCloseAnimator() {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
}

void UIPanelBehaviour::OnCreated() {
    t = engine::Ref<engine::Transform>(&GetTransform());
    animator = engine::Ref<engine::Animator>(Object().GetComponent<engine::Animator>());
    BindCall("OnCloseAnimator", [this] { OnCloseAnimator(); });
    OnAwake();
    OnRegEvent();
}

void UIPanelBehaviour::OnEnabled() { OnBeginEnable(); }
void UIPanelBehaviour::OnDisabled() { OnBeginDisable(); }
void UIPanelBehaviour::OnFirstFrame() { StartRoutine(OnStart(), "OnStart"); }
void UIPanelBehaviour::OnFrame(float) { OnUpdate(); }

void UIPanelBehaviour::OnDestroyed() {
    OnUnregEvent();
    OnBeginDestroy();
}

}  // namespace game
