#include "game/player/rotating_model.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace game {
namespace {

// The pickups of a level all start turning in the same frame at the same speed, so they stand
// at the same angle: the turn worked out for one serves the rest of that frame.
struct Turn {
    float time = -1;
    float speed = 0;
    glm::quat rotation{1, 0, 0, 0};
};
Turn lastTurn;

}  // namespace

void RotatingModel::OnFrame(float deltaSeconds) {
    time += deltaSeconds;
    if (time != lastTurn.time || speed != lastTurn.speed) {
        // A turn about y alone: one angle, not three, for the many pickups waiting on the road.
        const float degrees = std::fmod(time * speed, 360.0f);
        lastTurn = {time, speed, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0))};
    }
    GetTransform().SetLocalRotation(lastTurn.rotation);
}

}  // namespace game
