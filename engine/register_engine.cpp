/*
 * Calls the registration function of each engine module in turn, so that one call at start-up,
 * before any template is read, makes their component types known.
 */
#include "engine/register_engine.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/render/particle_system.h"
#include "engine/scene/self_destruct.h"
#include "engine/ui/controls.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterAnimationComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterSelfDestruct();
    RegisterUiComponents();
}

}  // namespace engine
