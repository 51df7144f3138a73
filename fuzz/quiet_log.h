// fuzz/quiet_log.h — the game's log is dropped while a fuzz target runs: millions of inputs
// would print millions of lines about the faults they were made to have. DER_FUZZ_LOG=1 keeps
// it, to read what one input does (`DER_FUZZ_LOG=1 build-fuzz/fuzz/scene_fuzz FILE`).
#pragma once

#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool done = [] {
        if (const char* keep = std::getenv("DER_FUZZ_LOG"); !keep || std::string_view(keep) != "1")
            engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
