// game/player/shoot.h — the fire area on the right half of the screen: a press fires
// (EventShoot true), a release stops (false). On desktop Space does the same.
//
// A press exactly on the line between the halves belongs to the stick and to the fire area
// alike, but the UI hands a press to one object only: so the stick's object carries a fire area
// of its own (reaching a hair past the line), which fires for the presses it gets from the line
// on and leaves Space to the HUD's main fire area.
#pragma once

#include <array>
#include <cstddef>

#include "engine/scene/component.h"
#include "engine/ui/ui_events.h"

namespace game {

// The fire area on the screen (not the rig's Player::Shoot, which fires the gun, nor
// ShootEffect::Shoot, the muzzle flash): it only raises EventShoot.
class Shoot final : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    float pointDownPositionX = 0;
    // Template field: Space fires through this fire area (one of the HUD's reads the key).
    bool readsKeys = true;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

protected:
    void OnFrame(float dt) override;

private:
    float HalfScreenWidth() const;
    bool keyFiring = false;
    // The fingers (and the mouse) whose press fired here and are still down: only their release
    // stops, so another finger pressing or lifting beside them on the stick changes nothing.
    std::array<int, 10> firing{};
    size_t firingCount = 0;
};

}  // namespace game
