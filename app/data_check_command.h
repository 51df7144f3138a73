// app/data_check_command.h — `dead-end-road --check-data`: loads every configuration table
// and checks the rules the game relies on; one line per problem, non-zero exit if any.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

int RunDataCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err);

}  // namespace app
