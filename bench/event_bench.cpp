// How long a raise of a game event takes with the handlers a battle has: the HUD, the rig and
// a few screens listening to an event raised every physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/event.h"

namespace {

struct DistanceBar {
    float shown = 0;
    void PlayerSystem_EventRefreshDistance(float distance) { shown = distance; }
};

void BM_EventRaise(benchmark::State& state) {
    game::Event<float> refreshDistance;
    std::vector<DistanceBar> bars(static_cast<size_t>(state.range(0)));
    for (auto& bar : bars) refreshDistance.Subscribe(&bar, &DistanceBar::PlayerSystem_EventRefreshDistance);
    float distance = 500;
    for (auto _ : state) {
        refreshDistance.Raise(distance);
        distance -= 0.08f;
    }
    benchmark::DoNotOptimize(bars.front().shown);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8);

}  // namespace
