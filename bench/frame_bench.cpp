// How long a frame of the engine takes: many components with frame hooks, tweens and
// trigger colliders along a road, and the UI showcase laid out and drawn into the overlay.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/horde_scene.h"
#include "engine/render/renderer.h"

#include "engine/physics/collider.h"
#include "engine/register_engine.h"
#include "engine/res/assets.h"
#include "engine/res/scene_manager.h"
#include "engine/res/templates.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"

namespace {

class Spinner : public engine::Component {
protected:
    void OnFrame(float dt) override { GetTransform().Rotate({0, 90 * dt, 0}); }
};

void BM_FrameWithManyObjects(benchmark::State& state) {
    engine::World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = world.CreateObject("Zombie");
        o->GetTransform().SetPosition({static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i)});
        o->AddComponent<Spinner>();
        auto* collider = o->AddComponent<engine::SphereCollider>();
        collider->isTrigger = i % 10 == 0;
        engine::tween::LocalMoveY(o->GetTransform(), 1.0f, 0.5f).SetLoops(-1);
    }
    bench::MeasureFrames(state, [&] { world.RunFrame(1.0 / 60.0); });
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithManyObjects)->Arg(100)->Arg(1000);

void BM_UiShowcaseFrame(benchmark::State& state) {
    engine::RegisterEngineComponents();
    engine::Assets assets(DER_ASSETS_DIR);
    engine::Templates templates(assets);
    engine::World world;
    engine::SceneManager scenes(world, assets, templates);
    scenes.LoadSceneNow("UiShowcase");
    bench::MeasureFrames(state, [&] { world.RunFrame(1.0 / 60.0); });
}
BENCHMARK(BM_UiShowcaseFrame);

// The horde without a picture: every figure's animator poses its parts, the triggers are
// checked, and the null renderer takes the frame.
void BM_Horde(benchmark::State& state) {
    engine::RegisterEngineComponents();
    engine::Assets assets(DER_ASSETS_DIR);
    engine::Templates templates(assets);
    engine::World world;
    world.InstallSystem(std::make_unique<engine::NullRenderer>());
    const int figures = static_cast<int>(state.range(0));
    bench::BuildHorde(world, figures);
    bench::MeasureFrames(state, [&] { world.RunFrame(1.0 / 60.0); });
    state.SetItemsProcessed(state.iterations() * figures);
}
BENCHMARK(BM_Horde)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
