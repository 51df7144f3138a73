// game/world/background.h — a battle scene's set-up: several fingers at once (steer and fire
// together) and sixty frames a second.
#pragma once

#include "engine/scene/component.h"

namespace game {

class Background final : public engine::Component {
public:
    static constexpr int TargetFrameRate = 60;

protected:
    void OnFirstFrame() override;
};

}  // namespace game
