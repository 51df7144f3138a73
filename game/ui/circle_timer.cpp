/*
 * Counts a timer down in physics steps, mirrors it as an image's fill, and deactivates the parent
 * at zero, with or without an image.
 */
#include "game/ui/circle_timer.h"

#include "engine/scene/scene_object.h"

namespace game {

void CircleTimer::OnCreated() { image = engine::Ref<engine::Image>(Object().GetComponent<engine::Image>()); }

void CircleTimer::OnEnabled() { timer = totalTime; }

void CircleTimer::OnPhysicsStep(float stepSeconds) {
    if (timer > 0) timer -= stepSeconds;
    // A totalTime of zero gives an empty fill instead of a division by zero.
    if (engine::Image* i = image.Get()) i->fillAmount = totalTime > 0 ? timer / totalTime : 0;
    if (timer <= 0)
        if (engine::SceneObject* parent = Object().Parent()) parent->SetActive(false);
}

}  // namespace game
