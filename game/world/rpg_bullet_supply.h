// game/world/rpg_bullet_supply.h — a rocket box on the road: walking into it adds a launcher's
// load of rockets and opens the HUD's rocket button for its ten seconds; the box is gone.
#pragma once

#include "engine/scene/component.h"

namespace game {

class RPGBulletSupply final : public engine::Component {
protected:
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
