// app/headless.h — runs the frame loop on the simulated clock and reports the run as one
// JSON line.
#pragma once

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runtime.h"

namespace app {

// Loads `options.scene`, runs `options.frames` frames and returns the summary: the keys
// "scene", "frames", "sim_seconds", "wall_seconds" and "seed", plus what the scene's
// components added.
nlohmann::json RunHeadless(Runtime& runtime, const Options& options);

}  // namespace app
