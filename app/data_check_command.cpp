#include "app/data_check_command.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/res/assets.h"
#include "game/config/conf.h"
#include "game/config/config_data_error.h"

namespace app {

int RunDataCheck(const std::filesystem::path& assetsDir, std::ostream& out, std::ostream& err) {
    engine::Assets assets(assetsDir);
    // The same load as the game's start, which refuses tables that break any rule and shows
    // the first few problems; here every one of them is listed.
    std::vector<std::string> problems;
    try {
        game::Conf::InitConfSettings();
    } catch (const game::ConfigDataError& e) {
        problems = e.Problems();
    } catch (const std::exception& e) {
        err << "data check: " << e.what() << "\n";
        return 1;
    }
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
