// engine/scene/self_destruct.h — removes its own object a set time after it is created, for
// effects that play once and are done (an explosion's fireball and smoke). The time is game
// time, counted from when the component is created (for an object made inactive, from its
// first activation); `seconds` may still be changed until the next frame starts, so code
// that adds one and then sets it gets the time it set.
#pragma once

#include "engine/scene/component.h"

namespace engine {

class SelfDestruct final : public Component {
public:
    float seconds = 3.0f;  // template field "seconds"; 0 or less: gone at the end of the frame

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    double createdAt = 0;
};

// Registers SelfDestruct with its template field; RegisterEngineComponents calls it.
void RegisterSelfDestruct();

}  // namespace engine
