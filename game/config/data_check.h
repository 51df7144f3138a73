// game/config/data_check.h — checks the loaded configuration tables against the rules the rest
// of the game relies on (every number within a sane bound, three star rows per level, buffs 1
// and 2, daily missions 1-6, magazines within the HUD's 60 bullet pictures, a level row wherever
// a weapon's level is looked up, known gun and zombie models, the upgrade tutorial's price, ...).
// Run at every start by Conf::InitConfSettings, which refuses tables that break a rule, and by
// `dead-end-road --check-data`, which lists every problem.
#pragma once

#include <string>
#include <vector>

namespace game {

// One line per problem found in Conf's tables, naming the file, the row (counted from 1 in
// file order, with its ID) and what is wrong. A problem found on several rows is one line that
// lists them ("rows 12–604 (593 rows): ..."); long texts are cut. Empty when the data is sound.
std::vector<std::string> CheckConfigData();

}  // namespace game
