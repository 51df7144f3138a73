// game/ui/ui_panel_behaviour.h — the base of every screen of the game. A panel is made from
// the template "Prefabs/UI/" + its class name by UIManager, lives under the scene's "Canvas"
// and is hidden by deactivating its object, keeping its state.
//
// Its hooks, in the order a panel meets them:
//   OnAwake, then OnRegEvent   once, when it is created (subscribe to events here)
//   OnBeginEnable              each time its object becomes active (right after creation too)
//   OnStart                    a routine, started on its first active frame, once per panel
//   OnUpdate                   every frame while active
//   OnShow(args)               each time it is shown through UIManager::ShowPanel
//   OnBeginDisable             each time its object becomes inactive
//   OnUnregEvent, then OnBeginDestroy   once, when its scene goes
// OnClose is never called by the framework.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "game/ui/panel_args.h"

namespace game {

class UIPanelBehaviour : public engine::Component {
public:
    // Opening speed of a panel's animation.
    static constexpr float ShowAnimatorSpeed = 1.6f;

    // Restarts the opening animation (at ShowAnimatorSpeed), then OnShow(args). Never waits:
    // it has finished when the call that started it returns.
    engine::Routine Show(PanelArgs args);
    // Turns the panel's animator off; reached by name, from an animation event at the end of
    // an opening clip.
    void OnCloseAnimator();
    // Whether the arrow keys and a controller's D-pad and stick move a selection between its
    // buttons while it is on top (engine::UiNavigation): every screen but the battle's HUD, where
    // they steer, fire and pause.
    virtual bool IsMenu() const { return true; }

protected:
    virtual void OnAwake() {}
    virtual void OnUpdate() {}
    virtual engine::Routine OnStart();
    virtual void OnBeginEnable() {}
    virtual void OnBeginDisable() {}
    virtual void OnBeginDestroy() {}
    virtual void OnShow(const PanelArgs& /*args*/) {}
    virtual void OnClose() {}
    virtual void OnRegEvent() {}
    virtual void OnUnregEvent() {}

    // The panel's own transform; controls are found under it by child path ("Bullet/Text").
    engine::Ref<engine::Transform> t;
    // The panel's animator, when its object has one.
    engine::Ref<engine::Animator> animator;

    // The engine's hooks, mapped onto the panel's. A panel overrides the hooks above, not these.
    void OnCreated() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnFirstFrame() final;
    void OnFrame(float deltaSeconds) final;
    void OnDestroyed() final;
};

}  // namespace game
