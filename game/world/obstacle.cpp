/*
 * Hides its mesh on creation, then on contact hands this zone's own speed and gravity to
 * PlayerSystem::OnJump. The object is not deactivated, so a later entry triggers it again.
 */
#include "game/world/obstacle.h"

#include "engine/physics/collider.h"
#include "engine/render/render_components.h"
#include "engine/scene/scene_object.h"
#include "game/core/define.h"
#include "game/core/player_system.h"

namespace game {

void Obstacle::OnCreated() {
    if (auto* box = GetComponent<engine::MeshRenderer>()) box->SetEnabled(false);
}

void Obstacle::OnTriggerEntered(engine::Collider& other) {
    if (other.Object().Layer() != Define::Layer::Player) return;
    PlayerSystem::OnJump(speedNote, true, gravity);
    PlayerSystem::SetDailyMission(Define::DailyMissionID::AcrossObstacleTimes);
}

}  // namespace game
