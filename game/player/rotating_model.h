// game/player/rotating_model.h — turns its object about the vertical axis at a steady rate,
// from 0 when it is created: a gun on show, a pickup waiting on the road. Templates carry it.
#pragma once

#include "engine/scene/component.h"

namespace game {

class RotatingModel final : public engine::Component {
public:
    float time = 0;     // seconds since it started turning
    float speed = 200;  // degrees per second ("speed" in templates)

protected:
    void OnFrame(float deltaSeconds) override;
};

}  // namespace game
