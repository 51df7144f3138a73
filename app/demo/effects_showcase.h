// app/demo/effects_showcase.h — what a shot looks like, without the game: a director that
// fires machine-gun tracers at a few figures on the road, bleeds them on every hit (every
// third a head shot) and sends a rocket up the road at a steady beat, each exploding about
// 20 units out (./play --scene EffectsShowcase). It makes the two pools with their factories
// as the battle director does.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace app {

void RegisterEffectsShowcase();

class EffectsShowcase final : public engine::Component {
public:
    engine::Ref<engine::Transform> muzzle;    // "muzzle": where the tracers leave from
    engine::Ref<engine::Transform> launcher;  // "launcher": where the rockets leave from
    engine::Ref<engine::SceneObject> targets; // "targets": its children are shot at in turn
    float fireInterval = 0.1f;                // "fireInterval": seconds between shots
    float rocketInterval = 0.7f;              // "rocketInterval": seconds between rockets
    int headShotEvery = 3;                    // "headShotEvery": every n-th hit is a head shot

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void Fire();
    void FireRocket();
    int shots = 0;
};

}  // namespace app
