/*
 * Loads the configuration tables, runs the rule checks over them and turns the outcome into an
 * exit code of 0 or 1.
 */
#include "app/data_check_command.h"

#include <ostream>

#include "engine/res/assets.h"
#include "game/config/conf.h"
#include "game/config/data_check.h"

namespace app {

int RunDataCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    engine::Assets assets(assetsDir);
    try {
        game::Conf::InitConfSettings();
    } catch (const std::exception& e) {
        err << "data check: " << e.what() << "\n";
        return 1;
    }
    // Reached only when loading did not throw, so a load failure is reported alone, without rule
    // problems after it.
    const std::vector<std::string> problems = game::CheckConfigData();
    // Each problem gets its own line before the count, so one run shows them all.
    for (const std::string& problem : problems) err << problem << "\n";
    if (!problems.empty()) {
        err << "data check: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in "
            << (assetsDir / "Json").string() << "\n";
        return 1;
    }
    out << "data check: every table of " << (assetsDir / "Json").string() << " is sound\n";
    return 0;
}

}  // namespace app
