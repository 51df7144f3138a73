#include "engine/scene/self_destruct.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void RegisterSelfDestruct() {
    ComponentRegistry::Global().Register<SelfDestruct>("SelfDestruct").Field("seconds", &SelfDestruct::seconds);
}

void SelfDestruct::OnCreated() { createdAt = GetWorld().Time(); }

// Scheduled here rather than when created, so a time set right after AddComponent counts.
void SelfDestruct::OnFirstFrame() {
    const double left = static_cast<double>(seconds) - (GetWorld().Time() - createdAt);
    GetWorld().Destroy(&Object(), left > 0 ? static_cast<float>(left) : 0.0f);
}

}  // namespace engine
