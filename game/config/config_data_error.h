// game/config/config_data_error.h — the configuration tables were read but break a rule the
// game relies on (CheckConfigData). Thrown by Conf::InitConfSettings; carries every problem
// line so that `--check-data` can list them all, while the start shows the first few.
#pragma once

#include <string>
#include <vector>

#include "engine/res/assets.h"

namespace game::ServerBase::Config {

class ConfigDataError : public engine::AssetError {
public:
    explicit ConfigDataError(std::vector<std::string> problems);

    // One line per problem, each naming the file, the row and the rule, in the check's order.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    std::vector<std::string> problems;
};

}  // namespace game::ServerBase::Config

namespace game {
using ServerBase::Config::ConfigDataError;
}  // namespace game
