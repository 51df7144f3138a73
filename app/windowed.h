// app/windowed.h — the game in a desktop window: real time, the GL renderer, input from SDL.
// With --screenshot it renders the given frames on the simulated clock (in SDL's offscreen
// driver when there is no display) and writes the last one as PNG.
#pragma once

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runtime.h"

namespace app {

// A screenshot was asked for and could not be written; the run ends with this message.
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs until the window closes (or the frames given have run); returns the run's summary.
// Throws std::runtime_error when no window can be opened, ScreenshotError when the picture
// cannot be saved.
nlohmann::json RunWindowed(Runtime& runtime, const Options& options);

}  // namespace app
