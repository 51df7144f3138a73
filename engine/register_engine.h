// engine/register_engine.h — puts the engine's own component types into the registry, so
// templates can name them ("Animator", "BoxCollider", "ParticleSystem", ...).
#pragma once

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
