// game/pool/time_base_checker.h — lets a pooled object go back after a set time: the seconds
// left run down every frame while the object is active.
#pragma once

#include "engine/scene/component.h"
#include "game/pool/i_auto_restore_checker.h"

namespace game {

class TimeBaseChecker final : public engine::Component, public IAutoRestoreChecker {
public:
    float time = 0;  // seconds left; 0 (may go back at once) until Init

    void Init(float seconds);
    bool Restore() const override { return time <= 0; }

protected:
    void OnFrame(float deltaSeconds) override;
};

}  // namespace game
