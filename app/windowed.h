// app/windowed.h — the game in a desktop window: real time, the GL renderer, input from SDL.
// With --screenshot it renders the given frames on the simulated clock (in SDL's offscreen
// driver when there is no display) and writes the last one as PNG.
#pragma once

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runtime.h"

namespace app {

// Runs until the window closes (or the frames given have run); returns the run's summary.
// Throws std::runtime_error when no window can be opened.
nlohmann::json RunWindowed(Runtime& runtime, const Options& options);

}  // namespace app
