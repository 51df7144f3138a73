// game/world/obstacle.h — an invisible trigger zone laid over something on the road (a road
// block, sandbags, a fallen pole): walking into it makes the player jump it, every time, and
// counts a crossing towards the daily missions. Its own box is only there to place it by eye:
// it is switched off when made. Template fields: "speedNote" (the jump's upward speed),
// "gravity".
#pragma once

#include "engine/scene/component.h"

namespace game {

class Obstacle final : public engine::Component {
public:
    float speedNote = 15;
    float gravity = 50;

protected:
    void OnCreated() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
