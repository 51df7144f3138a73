// app/run_summary.h — the one-line JSON report that ends every run, windowed or headless.
#pragma once

#include <chrono>

#include <nlohmann/json.hpp>

#include "app/runtime.h"

namespace app {

// What every run reports: what the scene's components added, then "scene", "frames",
// "sim_seconds", "wall_seconds" (since `wallStart`), "seed" (pass it to --seed to repeat the
// run) and "objects". Each kind of run adds its own keys after.
nlohmann::json BuildRunSummary(Runtime& runtime, std::chrono::steady_clock::time_point wallStart);

}  // namespace app
