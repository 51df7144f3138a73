// Runs the game's executable with a command line and collects what it printed, for the tests
// that go end to end through it.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// `environment` goes before the command ("NAME=value …").
inline RunResult Execute(const std::string& args, const std::string& environment = {}) {
    const std::string command =
        (environment.empty() ? "" : environment + " ") + std::string(DER_EXECUTABLE) + " " + args + " 2>&1";
    RunResult run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The last line of what a run printed (the summary of a run that ends well).
// For a run that draws with GL: Mesa's driver leaves a few bytes behind when it unloads, which
// the sanitizer build's leak check would take for ours (the render tests switch it off alike).
inline const std::string WithGl = "ASAN_OPTIONS=detect_leaks=0";

inline std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    const size_t cut = trimmed.rfind('\n');
    return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

}  // namespace testing_support
