// app/demo/demo_components.h — the small moving parts of the demo scene, which shows the
// engine at work without the game: a spawner on a repeating call, walkers that march, wait
// in a routine, shrink away and destroy themselves.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace app {

void RegisterDemoComponents();

class DemoSpawner final : public engine::Component {
public:
    std::string templatePath = "Prefabs/Demo/Walker";
    float interval = 0.5f;
    int limit = 20;
    float laneWidth = 4.0f;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void Spawn();
    int spawned = 0;
};

class DemoWalker final : public engine::Component {
public:
    float speed = 3.0f;
    float lifetime = 2.0f;

protected:
    void OnFirstFrame() override;
    void OnFrame(float deltaSeconds) override;
    void OnDestroyed() override;

private:
    engine::Routine Live();
    bool shrinking = false;
};

}  // namespace app
