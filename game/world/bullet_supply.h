// game/world/bullet_supply.h — an ammunition box on the road: walking into it refills the gun
// (the rig does the refill), counts a pickup towards the daily missions, and the box is gone.
#pragma once

#include "engine/scene/component.h"

namespace game {

class BulletSupply final : public engine::Component {
protected:
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
