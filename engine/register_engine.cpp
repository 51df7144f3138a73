#include "engine/register_engine.h"

#include "engine/anim/animator.h"
#include "engine/physics/character_controller.h"
#include "engine/render/particle_system.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterAnimationComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
}

}  // namespace engine
