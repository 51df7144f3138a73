#include "game/world/base_zombie.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace game {
namespace {

// A zombie this far under the road's surface is out of sight; one on the road stands at 0.
constexpr float BelowRoadDepth = 0.05f;

}  // namespace

bool BaseZombie::IsBelowRoad() const { return GetTransform().Position().y < -BelowRoadDepth; }

void BaseZombie::OnCreated() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

}  // namespace game
