// game/ui/circle_timer.h — a radial countdown on a filled image: the fill runs down over
// `totalTime` seconds, and when it is empty the parent object hides (the rocket button's
// window). Every enabling starts it again. Template field: "totalTime".
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace game {

class CircleTimer final : public engine::Component {
public:
    float totalTime = 15;
    float Remaining() const { return timer; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnPhysicsStep(float stepSeconds) override;

private:
    float timer = 0;
    engine::Ref<engine::Image> image;
};

}  // namespace game
