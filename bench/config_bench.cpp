// What the configuration tables cost the start: the load every start makes (the seven files
// read into records and held to the game's rules), and the rules on their own. Both run once
// per process, before the title appears.
#include <benchmark/benchmark.h>

#include "engine/res/assets.h"
#include "game/config/conf.h"
#include "game/config/data_check.h"

namespace {

void BM_ConfigTablesLoad(benchmark::State& state) {
    engine::Assets assets(DER_ASSETS_DIR);
    for (auto _ : state) benchmark::DoNotOptimize(game::Conf::InitConfSettings());
    game::Conf::Clear();
}
BENCHMARK(BM_ConfigTablesLoad)->Unit(benchmark::kMillisecond);

void BM_ConfigTablesCheck(benchmark::State& state) {
    engine::Assets assets(DER_ASSETS_DIR);
    game::Conf::InitConfSettings();
    for (auto _ : state) benchmark::DoNotOptimize(game::CheckConfigData());
    game::Conf::Clear();
}
BENCHMARK(BM_ConfigTablesCheck)->Unit(benchmark::kMillisecond);

}  // namespace
