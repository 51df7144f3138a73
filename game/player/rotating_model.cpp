#include "game/player/rotating_model.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace game {

void RotatingModel::OnFrame(float deltaSeconds) {
    time += deltaSeconds;
    // A turn about y alone: one angle, not three, for the many pickups waiting on the road.
    const float degrees = std::fmod(time * speed, 360.0f);
    GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace game
