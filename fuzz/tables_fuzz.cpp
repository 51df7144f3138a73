// fuzz/tables_fuzz.cpp — the configuration table reader and the data check, as the game's
// start and `dead-end-road --check-data` run them. An input is a table's name on its first
// line ("ZombieReference") and that table's text after it; the other six tables are the
// shipped ones. A table the reader or the rules refuse throws engine::AssetError (a
// ConfigDataError for a broken rule): that is the answer wanted. Anything else escaping, a
// crash, a sanitizer report or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/res/assets.h"
#include "fuzz/fuzz_assets.h"
#include "fuzz/quiet_log.h"
#include "game/config/conf.h"

namespace {

constexpr std::string_view tables[] = {"BuffReference",         "DailyMissionReference", "MissionReference",
                                       "PlayerReference",       "WeaponLevelReference",  "WeaponReference",
                                       "ZombieReference"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const fuzz::FuzzAssets folder({"Json"});
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos) return 0;
    const std::string_view name = input.substr(0, lineEnd);
    bool known = false;
    for (std::string_view table : tables) known = known || table == name;
    if (!known) return 0;

    const std::string file = "Json/" + std::string(name) + ".json";
    folder.Write(file, input.substr(lineEnd + 1));
    {
        engine::Assets assets(folder.Root());
        try {
            // What every start and --check-data run: read the seven tables, then hold them to
            // the rules (CheckConfigData).
            game::Conf::InitConfSettings();
        } catch (const engine::AssetError&) {
        }
    }
    folder.Restore(file);
    game::Conf::Clear();
    return 0;
}
