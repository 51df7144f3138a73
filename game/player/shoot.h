// game/player/shoot.h — the fire area on the right half of the screen: a press fires
// (EventShoot true), a release stops (false). On desktop Space does the same.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace game {

class Shoot final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    float pointDownPositionX = 0;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

protected:
    void OnFrame(float dt) override;

private:
    float HalfScreenWidth() const;
    bool keyFiring = false;
};

}  // namespace game
