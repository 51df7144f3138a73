// bench/horde_scene.h — the battle's worst case for the engine: a road with fog, a camera and
// the sun, and a horde of articulated walking figures (animator, trigger collider) spread
// along it. Shared by the horde benchmarks with and without a renderer.
#pragma once

#include "engine/physics/collider.h"
#include "engine/render/render_components.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"

namespace bench {

inline void BuildHorde(engine::World& world, int figures) {
    engine::SceneObject* look = world.CreateObject("Look");
    auto* sceneLook = look->AddComponent<engine::SceneLook>();
    sceneLook->fog = true;
    sceneLook->fogStart = 10;
    sceneLook->fogEnd = 120;
    engine::SceneObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 2.2f, -4});
    cameraObject->GetTransform().SetEulerAngles({8, 0, 0});
    cameraObject->AddComponent<engine::Camera>();
    world.CreateObject("Sun")->AddComponent<engine::DirectionalLight>();
    engine::SceneObject* road = world.CreateObject("Road");
    road->GetTransform().SetLocalScale({1.2f, 1, 40});
    road->AddComponent<engine::MeshRenderer>()->mesh = "Plane";
    // Five abreast across the road, a metre and a half apart along it.
    for (int i = 0; i < figures; ++i) {
        engine::SceneObject* walker = engine::InstantiateResource(world, "Prefabs/Showcase/Walker");
        walker->GetTransform().SetPosition({static_cast<float>(i % 5) * 1.6f - 3.2f, 0, 4 + 1.5f * static_cast<float>(i / 5)});
        walker->GetTransform().SetEulerAngles({0, 180, 0});
    }
}

}  // namespace bench
