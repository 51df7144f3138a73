/*
 * Registers the showcase directors along with a spawner and a walker that make up a small demo.
 * The spawner instantiates walkers from a template on a repeating call until its limit is reached;
 * each walker marches, shrinks and destroys itself. Both add to counters under "demo" in the
 * world's summary.
 */
#include "app/demo/demo_components.h"

#include "app/demo/armory_showcase.h"
#include "app/demo/dialog_showcase.h"
#include "app/demo/effects_showcase.h"
#include "app/demo/menu_showcase.h"
#include "app/demo/panel_showcase.h"
#include "app/demo/zombie_yard.h"
#include "engine/res/assets.h"
#include "engine/res/templates.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"
#include "app/runtime.h"

namespace app {
namespace {

void Count(engine::World& world, const char* key, int by = 1) {
    // A missing "demo" entry comes back as null, which the next line replaces with an empty
    // object; a missing key then counts from 0.
    auto& demo = world.Summary()["demo"];
    if (!demo.is_object()) demo = nlohmann::json::object();
    demo[key] = demo.value(key, 0) + by;
}

}  // namespace

void RegisterDemoComponents() {
    RegisterPanelShowcase();
    RegisterArmoryShowcase();
    RegisterDialogShowcase();
    RegisterEffectsShowcase();
    RegisterMenuShowcase();
    RegisterZombieYard();
    auto& registry = engine::ComponentRegistry::Global();
    registry.Register<DemoSpawner>("DemoSpawner")
        .Field("template", &DemoSpawner::templatePath)
        .Field("interval", &DemoSpawner::interval)
        .Field("limit", &DemoSpawner::limit)
        .Field("laneWidth", &DemoSpawner::laneWidth);
    registry.Register<DemoWalker>("DemoWalker")
        .Field("speed", &DemoWalker::speed)
        .Field("lifetime", &DemoWalker::lifetime);
}

// Binds the name that the repeating call and its cancel use, so this has to come before the first
// frame starts the repeat.
void DemoSpawner::OnCreated() { BindCall("Spawn", &DemoSpawner::Spawn); }

void DemoSpawner::OnFirstFrame() { InvokeRepeating("Spawn", interval, interval); }

void DemoSpawner::Spawn() {
    // Tested before spawning: with a limit of 20, the 21st call creates nothing and ends the
    // repeat.
    if (spawned >= limit) {
        CancelInvoke("Spawn");
        return;
    }
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    auto source = runtime->GetTemplates().Load(templatePath);
    if (!source) throw engine::AssetError("DemoSpawner: no template at '" + templatePath + "'");
    engine::SceneObject* walker = engine::Instantiate(GetWorld(), *source, &Object());
    // Drawn from both sides of zero, so a laneWidth of 4 gives a strip 8 wide.
    const float x = GetWorld().GetRandom().Range(-laneWidth, laneWidth);
    walker->GetTransform().SetLocalPosition({x, 0, 0});
    ++spawned;
    Count(GetWorld(), "spawned");
}

void DemoWalker::OnFirstFrame() { StartRoutine(Live(), "Live"); }

void DemoWalker::OnFrame(float deltaSeconds) {
    if (!shrinking) GetTransform().Translate({0, 0, speed * deltaSeconds});
}

engine::Routine DemoWalker::Live() {
    co_await engine::WaitSeconds{lifetime};
    // Stops the march in OnFrame, so the walker shrinks on the spot.
    shrinking = true;
    // Shrink a little every frame, then go.
    while (GetTransform().LocalScale().x > 0.1f) {
        // Scaling by 0.8 only approaches zero, hence the 0.1 threshold; from a scale of 1 it takes
        // 11 passes (0.107 after ten, 0.086 after eleven).
        GetTransform().SetLocalScale(GetTransform().LocalScale() * 0.8f);
        co_await engine::WaitFrame{};
    }
    Count(GetWorld(), "finished");
    GetWorld().Destroy(&Object());
}

void DemoWalker::OnDestroyed() { Count(GetWorld(), "destroyed"); }

}  // namespace app
