// game/world/buff.h — a power-up hovering over the road: every walk into it grants its buff
// again (the rig times it) and plays its sound; it stays where it is. Template field: "BuffID"
// (1 double attack, 2 head shots: the buff types of Json/BuffReference).
#pragma once

#include "engine/scene/component.h"

namespace game {

class Buff final : public engine::Component {
public:
    int BuffID = 0;

protected:
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace game
