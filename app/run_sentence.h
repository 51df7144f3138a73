// app/run_sentence.h — the plain sentence a headless run prints before its JSON summary, for
// whoever reads the terminal rather than the JSON: "Level 1 won by the autopilot: 9 kills,
// 88 hit points left, 50.5 s of play".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"

namespace app {

// Told from the summary's keys: a campaign by its battles won, a battle by its end (or where it
// stood when the run stopped), any other scene by its frames; always the game time played.
std::string RunSentence(const nlohmann::json& summary, const Options& options);

}  // namespace app
