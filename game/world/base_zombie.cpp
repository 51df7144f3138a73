/*
 * Looks up the zombie's Animator once, at creation, for derived classes.
 */
#include "game/world/base_zombie.h"

#include "engine/scene/scene_object.h"

namespace game {

void BaseZombie::OnCreated() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

}  // namespace game
