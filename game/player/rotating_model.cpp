/*
 * Rebuilds the whole local rotation each frame from accumulated time, replacing any tilt.
 */
#include "game/player/rotating_model.h"

#include "engine/scene/transform.h"

namespace game {

void RotatingModel::OnFrame(float deltaSeconds) {
    time += deltaSeconds;
    GetTransform().SetLocalEulerAngles(glm::vec3(0, time * speed, 0));
}

}  // namespace game
