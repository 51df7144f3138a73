#include "game/config/config_data_error.h"

#include <cstddef>
#include <utility>

namespace game::ServerBase::Config {
namespace {

// A message box and a terminal both stay readable; the data check has the whole list.
constexpr std::size_t kShownProblems = 8;

std::string Message(const std::vector<std::string>& problems) {
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i) text += (i ? "\n" : "") + problems[i];
    if (problems.size() > kShownProblems)
        text += "\n… and " + std::to_string(problems.size() - kShownProblems) +
                " more problems (dead-end-road --check-data lists every one)";
    return text;
}

}  // namespace

ConfigDataError::ConfigDataError(std::vector<std::string> found)
    : engine::AssetError(Message(found)), problems(std::move(found)) {}

}  // namespace game::ServerBase::Config
