#include "game/config/data_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <span>
#include <string_view>
#include <utility>

#include "game/config/conf.h"
#include "game/config/global_config.h"
#include "game/core/define.h"

namespace game {
namespace {

// The campaign is as long as the mission table's 3-star rows say (the levels wrap onto it), from
// the first twenty levels, whose roads the longer campaigns go round again, to the battle
// scenes the game ships ("1".."60").
constexpr int kFirstLoopLevels = 20;
constexpr int kMostLevels = 60;
constexpr std::array kChallenges{-1, -2, -3};    // the challenge scenes
constexpr int kChallengeZombieLevel = -1;        // every challenge scene places these rows
constexpr int kHudBulletPictures = 60;           // the HUD draws no more bullets than this
constexpr int kTopWeaponLevel = 10;              // the armory's property bars read this level
constexpr int kFallbackGunID = 201;              // the main menu's LastGunID at process start
constexpr int kDailyMissionCount = 6;
// One battle makes a zombie of every row of its level as the player comes near: ten times the
// busiest level still plays, while thousands would take the memory of a phone. The rows of a
// level are also compared pairwise here.
constexpr std::size_t kZombiesPerBattle = 500;
constexpr int kGuideLevel = 3;                   // the level whose menu runs the upgrade tutorial
// Checked in both directions by CheckWeapons: a weapon other than the car must use one of these
// models, and each of these must be used by some weapon. A name added here therefore needs a row
// in the weapon table as well.
constexpr std::array kGunModels{Define::Model::Handgun5,  Define::Model::SMG2,   Define::Model::Revolver1,
                                Define::Model::SawnOffShotgun, Define::Model::AssaultRifle,
                                Define::Model::Shotgun,   Define::Model::SMG5,   Define::Model::AssaultRifle3,
                                Define::Model::RPG,       Define::Model::Dagger1};
// Checked in one direction only: a zombie row must use one of these, but a model that no row uses
// is not reported.
constexpr std::array kZombieModels{Define::ZombieModel::Zombie1, Define::ZombieModel::Zombie2,
                                   Define::ZombieModel::Zombie3};

constexpr std::string_view kWeapons = "Json/WeaponReference.json";
constexpr std::string_view kLevels = "Json/WeaponLevelReference.json";
constexpr std::string_view kZombies = "Json/ZombieReference.json";
constexpr std::string_view kMissions = "Json/MissionReference.json";
constexpr std::string_view kDaily = "Json/DailyMissionReference.json";
constexpr std::string_view kBuffs = "Json/BuffReference.json";
constexpr std::string_view kPlayer = "Json/PlayerReference.json";

// --- sane bounds ----------------------------------------------------------------------------

// How far each field of each table may sanely go. Real balance stays far inside (the toughest
// zombie has 192 hit points, the longest road ends near 455, the dearest upgrade costs 4800
// coins): a value outside is a slip of the keyboard, and inside them no sum the game makes of
// its values leaves 32 bits. Texts are bounded in characters. A field missing here goes
// unchecked, so the tests hold every field of every table to one.
struct Bound {
    // Must match the name that VisitFields passes, letter for letter; a misspelt entry matches no
    // field and so checks nothing.
    std::string_view field;
    // Both ends belong to the permitted range. For a text only the upper end is used, against its
    // character count, so raising the low end would not refuse an empty text.
    double low;
    double high;
    std::string_view unit;  // what the number is, for the message
};

// The limits are doubles so that one Bound type serves whole and fractional fields; a 32-bit int
// converts to double exactly, so no comparison is blurred by rounding.
constexpr double kId = 999'999;
constexpr double kHitPoints = 100'000;
constexpr double kDamage = 100'000;  // the car's ram does 9999
constexpr double kReach = 1'000;     // weapon ranges and widths
constexpr double kRoad = 10'000;     // places and distances along a road
constexpr double kSpeed = 1'000;
constexpr double kCoins = 10'000'000;
constexpr double kCount = 10'000;  // bullets, fragments, kills, repeats
constexpr double kMilliseconds = 60'000;
constexpr double kSeconds = 3'600;
constexpr double kThousandths = 1'000;
constexpr double kDegrees = 360;
constexpr double kLevelNumber = 1'000;
constexpr double kPixels = 2'000;
constexpr double kFactor = 1'000;
constexpr double kKind = 1'000;  // fields no code reads that sort rows into kinds
constexpr double kRoadSide = Define::MaxMoveDistance;
constexpr double kName = 100;    // characters of a name, a model or a sprite name
constexpr double kText = 500;    // characters of a description

constexpr std::string_view kChars = "characters";

// The lows of 0 are loose because a field need not matter to every weapon type. Range 0 passes
// here, for instance, and CheckWeapons then refuses it for the rocket launcher and the dagger.
// WeaponType takes its ends from Define constants, so a new type numbered beyond them must widen
// this entry too.
constexpr Bound kWeaponBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"Name", 0, kName, kChars},
    {"Model", 0, kName, kChars},
    {"NeedFragment", 0, kCount, "fragments"},
    {"Price", 0, kCoins, "coins"},
    {"MinRange", 0, kReach, "a distance"},
    {"BreakRange", 0, kReach, "a distance"},
    {"Range", 0, kReach, "a distance"},
    {"Angle", 0, kDegrees, "degrees"},
    {"Radius", 0, kReach, "a distance"},
    {"SightOffsetConstant", 0, kFactor, "a factor"},
    {"RecoilConstant", -90, 90, "degrees"},
    {"RiseConstant", -90, 90, "degrees"},
    {"Attack", 0, kDamage, "damage"},
    {"AttackInterval", 0, kMilliseconds, "milliseconds"},
    {"WeaponType", Define::WeaponType::Handgun, Define::WeaponType::Dagger, "a weapon type"},
    {"BulletCount", 0, kCount, "bullets"},
    {"CarryBulletCount", 0, kCount, "bullets"},
    {"BulletAttackRadius", 0, kReach, "a distance"},
    {"BulletRowDistance", 0, kPixels, "pixels"},
    {"BulletColumnDistance", 0, kPixels, "pixels"},
    {"PerRowCount", 0, kHudBulletPictures, "bullet pictures"},
    {"OilMass", 0, kSeconds, "seconds"},
    {"MoveSpeed", 0, kSpeed, "a speed"},
    {"IconShadow", 0, kName, kChars},
    {"Icon", 0, kName, kChars},
    {"BulletIcon", 0, kName, kChars},
    {"GrayBulletIcon", 0, kName, kChars},
    {"HeadShot", 0, kThousandths, "thousandths"},
};

// The bound on Price lets -1 through at whatever level; CheckWeaponLevels then demands it at level
// 10 of an armory weapon and refuses it on the levels below.
constexpr Bound kWeaponLevelBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"WeaponID", 0, kId, "an ID"},
    {"WeaponLevel", 0, kTopWeaponLevel, "an upgrade level"},
    {"Range", 0, kReach, "a distance"},
    {"Angle", 0, kDegrees, "degrees"},
    {"Radius", 0, kReach, "a distance"},
    {"Attack", 0, kDamage, "damage"},
    {"BulletCount", 0, kCount, "bullets"},
    {"CarryBulletCount", 0, kCount, "bullets"},
    {"HeadShot", 0, kThousandths, "thousandths"},
    {"Price", -1, kCoins, "coins, or -1 at the top level"},
    {"DiamondCost", 0, kCoins, "diamonds"},
};

// LevelID is only roughly bounded here. CheckZombies narrows it for Normal rows to 1 to 20 or -1,
// and leaves the level of a Guide row alone.
constexpr Bound kZombieBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"Name", 0, kName, kChars},
    {"LevelID", -kLevelNumber, kLevelNumber, "a level"},
    {"Hp", 0, kHitPoints, "hit points"},
    {"Attack", 0, kDamage, "damage"},
    {"Speed", 0, kSpeed, "a speed"},
    {"SpeedType", Define::SpeedType::Idle, Define::SpeedType::Fast, "a speed type"},
    {"BornRange", 0, kRoad, "a distance"},
    {"SearchRange", 0, kRoad, "a distance"},
    {"AttackRange", 0, kReach, "a distance"},
    {"Model", 0, kName, kChars},
    {"X", -kRoadSide, kRoadSide, "a place across the road"},
    {"Z", 0, kRoad, "a place along the road"},
    {"ZombieType", Define::ZombieType::Normal, Define::ZombieType::Guide, "a zombie type"},
};

constexpr Bound kMissionBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"LevelID", -kLevelNumber, kLevelNumber, "a level"},
    {"Stars", 1, 3, "stars"},
    {"MissionType", 0, kKind, "a mission type"},
    {"WeaponID", 0, kId, "an ID"},
    {"TargetID", 0, kId, "an ID"},
    {"Count", 0, kCount, "kills"},
    {"Description", 0, kText, kChars},
    {"MissionDescription", 0, kText, kChars},
    {"FirstRewardItem", 0, kId, "an ID"},
    {"FirstRewardAmout", 0, kCount, "fragments"},
    {"StarsGoldReward", 0, kCoins, "coins"},
    {"StarsDiamondReward", 0, kCoins, "diamonds"},
    {"CurrentLevelIcon", 0, kName, kChars},
    {"NextLevelIcon", 0, kName, kChars},
};

// The ID is held to the range of counters here, while CheckDailyMissions looks for gaps within it.
// Together they demand exactly the IDs 1 to 6.
constexpr Bound kDailyBounds[] = {
    {"ID", 1, kDailyMissionCount, "a daily mission counter"},
    {"Description", 0, kText, kChars},
    {"DailyMissionType", 0, kKind, "a mission type"},
    {"Count", 1, kCount, "times"},
    {"StageLimt", 0, kLevelNumber, "a level"},
    {"GoldReward", 0, kCoins, "coins"},
    {"DiamondReward", 0, kCoins, "diamonds"},
};

constexpr Bound kBuffBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"Name", 0, kName, kChars},
    {"BuffType", Define::BuffType::BounsAttack, Define::BuffType::HeadshotProbability, "a buff type"},
    {"DurationTime", 1, kSeconds, "seconds"},
    {"Value", 0, kThousandths, "a factor or thousandths"},
    {"Description", 0, kText, kChars},
};

// Since both ends are inclusive, "above 0" cannot be said by a bound: MoveSpeed, OffsetCoefficient
// and OffsetRange may be 0 here, and CheckPlayer refuses that value with a message of its own.
constexpr Bound kPlayerBounds[] = {
    {"ID", 0, kId, "an ID"},
    {"Name", 0, kName, kChars},
    {"Hp", 1, kHitPoints, "hit points"},
    {"MoveSpeed", 0, 10, "a distance per physics step"},
    {"OffsetCoefficient", 0, kFactor, "a factor"},
    {"OffsetRange", 0, kRoadSide, "a distance across the road"},
    {"DefaultWeaponID", 0, kId, "an ID"},
    {"DefaultCoin", 0, kCoins, "coins"},
};

// --- how values read in a message -------------------------------------------------------------

constexpr std::size_t kQuotedCharacters = 60;

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx, so the top two bits
// tell them apart. The letter é is C3 A9: C3 masks to C0 and starts a character, A9 masks to 80
// and continues it.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counting the bytes that start a character gives the number of code points, so a text in an
// alphabet of several bytes per letter is not measured as longer than it reads.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !IsContinuationByte(c);
    }));
}

// A text in quotes; a long one cut to its first characters (never inside a character) and its
// length, so one bad name cannot flood the report. Control characters show as \xNN.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // The counter rises only on a byte that starts a character, because the left side
        // short-circuits. Sixty characters pass, and the loop stops on the first byte of the 61st,
        // which leaves i below the size as the sign that the text was cut.
        if (!IsContinuationByte(c) && characters++ == kQuotedCharacters) break;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there,
        // compare as below 0x20, and every accented letter would be escaped. A line feed becomes
        // \x0A, four characters that fit the buffer with their terminator.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    if (i < text.size()) return out + "…\" (" + std::to_string(CharacterCount(text)) + " characters)";
    return out + "\"";
}

std::string Number(double value) {
    // Whole values are printed as integers because %g would turn the coin limit 10000000 into
    // 1e+07. Testing isfinite first and capping the size keep the cast within 64 bits; fractions,
    // infinities and NaN go on to %g.
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return std::to_string(static_cast<std::int64_t>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Range(const Bound& b) { return "from " + Number(b.low) + " to " + Number(b.high); }

// The problem with one field's value, if it lies outside its bound.
std::optional<std::string> Outside(const Bound& b, int value) {
    if (value >= b.low && value <= b.high) return std::nullopt;
    return std::string(b.field) + " must be " + Range(b) + " (" + std::string(b.unit) + "), not " +
           std::to_string(value);
}

std::optional<std::string> Outside(const Bound& b, double value) {
    if (value >= b.low && value <= b.high) return std::nullopt;  // false for a NaN too
    return std::string(b.field) + " must be " + Range(b) + " (" + std::string(b.unit) + "), not " + Number(value);
}

std::optional<std::string> Outside(const Bound& b, const std::string& value) {
    if (static_cast<double>(CharacterCount(value)) <= b.high) return std::nullopt;
    return std::string(b.field) + " must be at most " + Number(b.high) + " characters, not " + Quote(value);
}

// Returns null for a field without a bound, which CheckBounds takes as nothing to check. The
// pointer aims into the array behind the span, so that array must outlive it; the bound lists are
// constants of the whole program.
const Bound* FindBound(std::span<const Bound> bounds, std::string_view field) {
    auto it = std::find_if(bounds.begin(), bounds.end(), [&](const Bound& b) { return b.field == field; });
    return it == bounds.end() ? nullptr : &*it;
}

// --- rules of the game -------------------------------------------------------------------------

bool IsGunModel(std::string_view model) {
    return std::find(kGunModels.begin(), kGunModels.end(), model) != kGunModels.end();
}

bool IsZombieModel(std::string_view model) {
    return std::find(kZombieModels.begin(), kZombieModels.end(), model) != kZombieModels.end();
}

bool IsChallenge(int level) {
    return std::find(kChallenges.begin(), kChallenges.end(), level) != kChallenges.end();
}

// Weapons the armory sells (GlobalConfig::GetWeaponList).
bool IsArmoryType(int type) {
    return type == Define::WeaponType::Handgun || type == Define::WeaponType::MachineGun ||
           type == Define::WeaponType::ShotGun;
}

// Weapons whose magazine the HUD draws as bullet pictures.
bool ShowsBullets(int type) { return IsArmoryType(type) || type == Define::WeaponType::RPG; }

std::string LevelName(int level) {
    return level < 0 ? "challenge " + std::to_string(level) : "level " + std::to_string(level);
}

// A row of a table: its place in the file (from 0) and its ID.
struct RowRef {
    // A view rather than a copy, which is enough because the file names are string literals. The
    // stored index counts from 0, and whatever prints it must add 1.
    std::string_view file;
    std::size_t index;
    int id;
};

template <class T>
RowRef RowOf(std::string_view file, const ServerBase::Config::ConfigTable<T>& table, int id) {
    // IndexOf gives -1 for an unknown ID, which would wrap to a huge number in the cast, so it is
    // raised to 0. An unknown ID would then point at the first row, so callers should pass one
    // that the table holds.
    return {file, static_cast<std::size_t>(std::max(table.IndexOf(id), 0)), id};
}

// Row numbers as the report prints them: "row 12 (ID 1101)" for one, runs for several
// ("rows 3–5, 9, 12–604 (596 rows)"), the middle runs left out when there are many.
std::string RowList(std::vector<RowRef> rows) {
    // The list is a copy, so sorting it leaves the stored problem alone. The sort must come before
    // unique, which drops only neighbours, and before the runs are built, which rely on rising
    // indices.
    std::sort(rows.begin(), rows.end(), [](const RowRef& a, const RowRef& b) { return a.index < b.index; });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const RowRef& a, const RowRef& b) { return a.index == b.index; }),
               rows.end());
    if (rows.size() == 1)
        return "row " + std::to_string(rows.front().index + 1) + " (ID " + std::to_string(rows.front().id) + ")";
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // first and last row number
    for (const RowRef& row : rows) {
        const std::size_t number = row.index + 1;
        // A row number one above the end of the last run extends it, and any other opens a new
        // run. Numbers 3, 4, 5 and 9 give the runs 3–5 and 9–9, the second printed as a single
        // number.
        if (!runs.empty() && runs.back().second + 1 == number)
            runs.back().second = number;
        else
            runs.emplace_back(number, number);
    }
    auto run = [](const std::pair<std::size_t, std::size_t>& r) {
        return r.first == r.second ? std::to_string(r.first)
                                   : std::to_string(r.first) + "–" + std::to_string(r.second);
    };
    constexpr std::size_t kShownRuns = 4;
    std::string text = "rows ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Up to four runs are printed in full. With more, the first three are followed by the
        // last, so single rows 1, 3, 5, 7 and 9 read "rows 1, 3, 5, … 9 (5 rows)"; the count at
        // the end still covers the rows left out.
        if (runs.size() > kShownRuns && i == kShownRuns - 1) {
            text += ", … " + run(runs.back());
            break;
        }
        text += (i ? ", " : "") + run(runs[i]);
    }
    return text + " (" + std::to_string(rows.size()) + " rows)";
}

class Checker {
public:
    std::vector<std::string> Run() {
        // The rules below compare rows with rows; a table far past what the game could use is
        // refused before they run, so a start on a hostile file ends at once.
        if (!CheckRowCounts()) return Report();
        CountLevels();
        CheckPlayer();
        CheckWeapons();
        CheckWeaponLevels();
        CheckZombies();
        CheckMissions();
        CheckUnlockSchedule();
        CheckUpgradeTutorial();
        CheckDailyMissions();
        CheckBuffs();
        return Report();
    }

private:
    // Levels of the campaign: 1 to this.
    int levelCount = kFirstLoopLevels;

    bool IsLevel(int level) const { return level >= 1 && level <= levelCount; }
    std::string Levels() const { return "1-" + std::to_string(levelCount); }

    // The game counts its levels as the 3-star rows of the mission table (GlobalConfig::
    // GetMissionList); the rules below hold the rows to that many, kept within what the game has
    // scenes for.
    void CountLevels() {
        const int listed = static_cast<int>(GlobalConfig::GetMissionList().size());
        levelCount = std::clamp(listed, kFirstLoopLevels, kMostLevels);
        if (listed != levelCount)
            Add(kMissions, "the 3-star rows make a campaign of " + std::to_string(listed) + " levels; it must have " +
                               std::to_string(kFirstLoopLevels) + " to " + std::to_string(kMostLevels) +
                               " (the battle scenes are levels 1 to " + std::to_string(kMostLevels) + ")");
    }

    // One kind of problem: a file and what is wrong, with every row it was found on (none for
    // a problem of the file as a whole).
    struct Problem {
        std::string_view file;
        std::string what;
        // Part of the key, so a problem of the whole file and one of its rows stay separate even
        // when worded alike. It also decides whether Report prints a row list.
        bool ofRows;
        std::vector<RowRef> rows;
    };
    std::vector<Problem> problems;
    // Maps file, wording and kind to a position in problems. Positions stay right when the vector
    // grows, whereas stored pointers or references would not.
    std::map<std::tuple<std::string_view, std::string, bool>, std::size_t> problemIndex;

    Problem& Find(std::string_view file, std::string what, bool ofRows) {
        // The size taken here is the index the new entry gets when it is pushed on the next line,
        // so the two statements belong together. The key keeps its own copy of the wording, which
        // is why the text can be moved afterwards. The reference returned holds only until another
        // problem is added.
        auto [it, added] = problemIndex.try_emplace({file, what, ofRows}, problems.size());
        if (added) problems.push_back({file, std::move(what), ofRows, {}});
        return problems[it->second];
    }

    void Add(std::string_view file, std::string what) { Find(file, std::move(what), false); }
    // Findings merge only when their wording is identical. A message that quotes a value from the
    // row splits into one line per value, while a constant message gathers all its rows into one.
    void Add(const RowRef& row, std::string what) { Find(row.file, std::move(what), true).rows.push_back(row); }

    // A problem found on many rows is one line, in the place where it was first found.
    std::vector<std::string> Report() const {
        std::vector<std::string> lines;
        lines.reserve(problems.size());
        for (const Problem& p : problems) {
            lines.push_back(std::string(p.file) + ": " + (p.ofRows ? RowList(p.rows) + ": " : "") + p.what);
        }
        return lines;
    }

    // How many rows each table may hold: more than the rules leave room for (a level has
    // three star rows, a gun model one weapon, a weapon eleven levels, ...), well short of a
    // count that would slow the start.
    bool CheckRowCounts() {
        constexpr std::size_t kWeaponRows = 100;
        const std::size_t zombieRows = kZombiesPerBattle * (kMostLevels + 1) + 1;  // the battles, the tutorial zombie
        const std::tuple<std::string_view, std::size_t, std::size_t> tables[] = {
            {kPlayer, Conf::PlayerReference.Size(), 100},
            {kWeapons, Conf::WeaponReference.Size(), kWeaponRows},
            {kLevels, Conf::WeaponLevelReference.Size(), kWeaponRows * (kTopWeaponLevel + 1)},
            {kZombies, Conf::ZombieReference.Size(), zombieRows},
            {kMissions, Conf::MissionReference.Size(), 1'000},
            {kDaily, Conf::DailyMissionReference.Size(), 100},
            {kBuffs, Conf::BuffReference.Size(), 100},
        };
        bool withinLimits = true;
        for (const auto& [file, rows, most] : tables) {
            if (rows <= most) continue;
            Add(file, std::to_string(rows) + " rows, more than the " + std::to_string(most) +
                          " this table may hold (no other rule was checked)");
            withinLimits = false;
        }
        return withinLimits;
    }

    template <class T>
    void CheckBounds(std::string_view file, const ServerBase::Config::ConfigTable<T>& table,
                     std::span<const Bound> bounds) {
        const auto& rows = table.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const T& row = *rows[i];
            // The visitor receives each field's name and its pointer to member. The type behind
            // the pointer selects the Outside overload for int, double or text, so a field of a
            // new type needs an overload as well.
            T::VisitFields([&](const char* name, auto member) {
                if (const Bound* bound = FindBound(bounds, name)) {
                    if (auto problem = Outside(*bound, row.*member)) Add(RowRef{file, i, row.ID}, std::move(*problem));
                }
            });
        }
    }

    void CheckPlayer() {
        CheckBounds(kPlayer, Conf::PlayerReference, kPlayerBounds);
        const auto& rows = Conf::PlayerReference.Rows();
        // Must leave before front() is called below, which is undefined on an empty vector.
        if (rows.empty()) {
            Add(kPlayer, "no player row");
            return;
        }
        for (std::size_t i = 1; i < rows.size(); ++i)
            Add(RowRef{kPlayer, i, rows[i]->ID}, "only the first row is the player; this one is never used");
        const auto& p = *rows.front();
        const RowRef at{kPlayer, 0, p.ID};
        if (p.MoveSpeed <= 0) Add(at, "MoveSpeed must be above 0 or the player never reaches the house");
        if (p.OffsetCoefficient <= 0) Add(at, "OffsetCoefficient must be above 0 or the player cannot steer");
        if (p.OffsetRange <= 0) Add(at, "OffsetRange must be above 0");
        auto weapon = GlobalConfig::GetWeaponReference(p.DefaultWeaponID);
        if (!weapon || !IsArmoryType(weapon->WeaponType)) {
            Add(at, "DefaultWeaponID " + std::to_string(p.DefaultWeaponID) + " is not a weapon the armory sells");
        }
        // Separate from the rule above, so one wrong ID can yield two lines: a weapon the armory
        // sells still fails here unless its ID is 201.
        if (p.DefaultWeaponID != kFallbackGunID) {
            Add(at, "DefaultWeaponID must be " + std::to_string(kFallbackGunID) +
                        ": the main menu falls back to that weapon, and only the default weapon is sure to be owned");
        }
    }

    void CheckWeapons() {
        CheckBounds(kWeapons, Conf::WeaponReference, kWeaponBounds);
        const auto& rows = Conf::WeaponReference.Rows();
        // Remembers the first row that uses each gun model. It serves twice: to name the earlier
        // row when a model comes up again, and after the loop to find models that no weapon uses.
        std::map<std::string, std::size_t> modelRow;
        bool hasCar = false, hasRPG = false, hasDagger = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& w = *rows[i];
            const RowRef at{kWeapons, i, w.ID};
            const int type = w.WeaponType;
            // A row of unknown type would otherwise be judged by the gun rules. Skipping it also
            // keeps its model out of modelRow, so one bad type can bring a second line saying that
            // no weapon has that model.
            if (type < Define::WeaponType::Handgun || type > Define::WeaponType::Dagger) continue;  // bounds say so
            hasCar |= type == Define::WeaponType::Car;
            hasRPG |= type == Define::WeaponType::RPG;
            hasDagger |= type == Define::WeaponType::Dagger;
            // The car is judged by fuel, speed and ram damage alone. The continue keeps it away
            // from the rules on gun models, firing interval, angle and sprites that follow.
            if (type == Define::WeaponType::Car) {
                if (IsGunModel(w.Model)) Add(at, "the car's Model " + Quote(w.Model) + " is a gun model");
                if (w.OilMass <= 0) Add(at, "the car's OilMass must be above 0");
                if (w.MoveSpeed <= 0) Add(at, "the car's MoveSpeed must be above 0");
                if (w.Attack <= 0) Add(at, "the car's Attack must be above 0");
                continue;
            }
            if (!IsGunModel(w.Model)) {
                // Reached only for a known gun model, so unknown names never enter the map. The
                // emplace does not overwrite, so a third row with the same model is also pointed
                // to the first one.
                Add(at, "Model " + Quote(w.Model) + " is not a gun model of the player's rig");
            } else if (auto [it, added] = modelRow.emplace(w.Model, i); !added) {
                Add(at, "Model " + Quote(w.Model) + " is also used by row " + std::to_string(it->second + 1) +
                            ": only one of the two can be shown in hand");
            }
            if (w.AttackInterval <= 0) Add(at, "AttackInterval must be above 0");
            if (w.Angle < 1) Add(at, "Angle must be at least 1 degree");
            if (w.MinRange > w.BreakRange) Add(at, "MinRange must not exceed BreakRange");
            if (w.IconShadow.empty()) Add(at, "IconShadow is empty");
            if (ShowsBullets(type)) {
                if (w.PerRowCount < 1) Add(at, "PerRowCount must be at least 1 for the HUD's bullet rows");
                if (w.BulletIcon.empty() || w.GrayBulletIcon.empty())
                    Add(at, "BulletIcon and GrayBulletIcon must name the HUD's bullet sprites");
            }
            if (IsArmoryType(type) && w.Icon.empty()) Add(at, "Icon is empty (the armory tile's picture)");
            // Only these two types need Range and BulletCount from this table. For armory guns the
            // same two fields are checked on their level rows, in CheckWeaponLevels.
            if (type == Define::WeaponType::RPG || type == Define::WeaponType::Dagger) {
                if (w.Range <= 0) Add(at, "Range must be above 0 (it is this weapon's reach)");
                if (w.BulletCount < 1)
                    Add(at, std::string(type == Define::WeaponType::RPG ? "BulletCount (rockets per rocket box)"
                                                                        : "BulletCount (the knife's refill)") +
                                " must be at least 1");
            }
            if (type == Define::WeaponType::Dagger && w.Attack <= 0) Add(at, "the knife's Attack must be above 0");
        }
        // Run after the loop, since a model counts as missing only when all the rows have been
        // seen.
        for (auto model : kGunModels) {
            if (!modelRow.contains(std::string(model)))
                Add(kWeapons, "no weapon has the gun model " + Quote(model));
        }
        if (!hasCar) Add(kWeapons, "no car (WeaponType 3)");
        if (!hasRPG) Add(kWeapons, "no rocket launcher (WeaponType 5): rocket boxes read its BulletCount");
        if (!hasDagger) Add(kWeapons, "no dagger (WeaponType 6): the challenge and an empty gun need it");
        auto bonus = GlobalConfig::GetWeaponReference(Define::BounsGunID);
        if (!bonus || !IsArmoryType(bonus->WeaponType))
            Add(kWeapons, "the bonus gun " + std::to_string(Define::BounsGunID) + " is not an armory weapon");
    }

    // Works from both sides: first over the level rows, to find those that point nowhere or repeat
    // each other, then over the weapons, to find levels that have no row. Neither pass alone would
    // notice both kinds of mistake.
    void CheckWeaponLevels() {
        CheckBounds(kLevels, Conf::WeaponLevelReference, kWeaponLevelBounds);
        const auto& rows = Conf::WeaponLevelReference.Rows();
        std::map<std::pair<int, int>, std::size_t> seen;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& l = *rows[i];
            const RowRef at{kLevels, i, l.ID};
            auto weapon = GlobalConfig::GetWeaponReference(l.WeaponID);
            if (!weapon) {
                Add(at, "WeaponID " + std::to_string(l.WeaponID) + " is not a weapon");
                continue;
            }
            if (weapon->WeaponType == Define::WeaponType::Car) Add(at, "the car has no upgrade levels");
            // The key joins weapon and level, so level 2 of two different weapons does not clash,
            // while a second row for the same pair is reported with the number of the first.
            if (auto [it, added] = seen.emplace(std::pair{l.WeaponID, l.WeaponLevel}, i); !added) {
                Add(at, "level " + std::to_string(l.WeaponLevel) + " of weapon " + std::to_string(l.WeaponID) +
                            " is also row " + std::to_string(it->second + 1) + ": only the first is used");
            }
            // The upper limit matters as much as the lower: a magazine of 60 passes and one of 61
            // is reported. The bound list alone would let it grow to 10000. The dagger is exempt,
            // as it has no bullet pictures.
            if (ShowsBullets(weapon->WeaponType) &&
                (l.BulletCount < 1 || l.BulletCount > kHudBulletPictures)) {
                Add(at, "magazine (BulletCount " + std::to_string(l.BulletCount) + ") must be from 1 to " +
                            std::to_string(kHudBulletPictures) + ", the HUD's bullet pictures");
            }
            if (IsArmoryType(weapon->WeaponType) && l.Range <= 0) Add(at, "Range must be above 0");
        }
        // Every level a weapon can be looked up at: armory guns 0 (not owned: picked up on the
        // road, the bonus gun on trial) up to 10; the rocket launcher and the knife at least 0,
        // their saved level.
        for (const auto& w : Conf::WeaponReference) {
            const int type = w->WeaponType;
            if (type == Define::WeaponType::Car || type < Define::WeaponType::Handgun ||
                type > Define::WeaponType::Dagger)
                continue;
            // An armory weapon is looked up eleven times, for levels 0 to 10, and the launcher and
            // the dagger once, for level 0.
            const int top = IsArmoryType(type) ? kTopWeaponLevel : 0;
            const RowRef at = RowOf(kWeapons, Conf::WeaponReference, w->ID);
            for (int level = 0; level <= top; ++level) {
                auto row = GlobalConfig::GetWeaponLevelReference(w->ID, level);
                if (!row) {
                    Add(at, "no WeaponLevelReference row for level " + std::to_string(level));
                    continue;
                }
                if (!IsArmoryType(type)) continue;
                // Price -1 marks the end of the upgrades, so it must stand at level 10 and nowhere
                // earlier. A -1 at level 4 would stop the upgrades there. Both findings are filed
                // under the weapon's own row, not the level row that holds the price.
                if (level == kTopWeaponLevel && row->Price != -1)
                    Add(at, "level " + std::to_string(level) + " is the top level, its Price must be -1");
                if (level < kTopWeaponLevel && row->Price < 0)
                    Add(at, "level " + std::to_string(level) + " has Price -1, so upgrades stop before level " +
                                std::to_string(kTopWeaponLevel));
            }
        }
    }

    void CheckZombies() {
        CheckBounds(kZombies, Conf::ZombieReference, kZombieBounds);
        const auto& rows = Conf::ZombieReference.Rows();
        auto player = GlobalConfig::GetPlayerReference();
        std::map<int, std::vector<std::size_t>> byLevel;
        std::vector<std::size_t> guides;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& z = *rows[i];
            const RowRef at{kZombies, i, z.ID};
            if (!IsZombieModel(z.Model)) Add(at, "Model " + Quote(z.Model) + " is not a zombie model");
            if (z.ZombieType == Define::ZombieType::Guide) {
                guides.push_back(i);
            } else if (z.ZombieType == Define::ZombieType::Normal) {
                if (IsLevel(z.LevelID) || z.LevelID == kChallengeZombieLevel)
                    byLevel[z.LevelID].push_back(i);
                else
                    Add(at, "no battle places zombies of level " + std::to_string(z.LevelID) + " (levels " +
                                Levels() + ", -1 for the challenges)");
            }
            if (z.BornRange <= 0) Add(at, "BornRange must be above 0 or the zombie is never created");
            if (z.AttackRange <= 0) Add(at, "AttackRange must be above 0");
            if (z.SpeedType != Define::SpeedType::Idle && z.Speed <= 0)
                Add(at, "a walker or runner needs a Speed above 0");
            if (player && z.Attack > player->Hp)
                Add(at, "Attack exceeds the player's Hp, so this zombie never bites");
            if (z.Z <= 0) Add(at, "Z must be ahead of the start (above 0)");
        }
        if (guides.empty()) Add(kZombies, "no tutorial zombie (ZombieType 2) for the first battle");
        for (std::size_t k = 1; k < guides.size(); ++k)
            Add(RowRef{kZombies, guides[k], rows[guides[k]]->ID}, "only the first tutorial zombie is used");
        if (!guides.empty() && rows[guides.front()]->Model != Define::ZombieModel::Zombie1)
            Add(RowRef{kZombies, guides.front(), rows[guides.front()]->ID},
                "the tutorial zombie is made from the Zombie1 pool, so its Model must be Zombie1");
        for (int level = 1; level <= levelCount; ++level) {
            if (!byLevel.contains(level)) Add(kZombies, "level " + std::to_string(level) + " has no zombies");
        }
        if (!byLevel.contains(kChallengeZombieLevel)) Add(kZombies, "the challenges (level -1) have no zombies");
        // Two zombies on one spot would stand inside each other.
        for (const auto& [level, indices] : byLevel) {
            if (indices.size() > kZombiesPerBattle) {
                const std::string battle =
                    level == kChallengeZombieLevel ? "the challenges (level -1) place " : LevelName(level) + " places ";
                Add(kZombies, battle + std::to_string(indices.size()) + " zombies, more than the " +
                                  std::to_string(kZombiesPerBattle) + " one battle may hold");
                continue;
            }
            for (std::size_t a = 0; a < indices.size(); ++a) {
                for (std::size_t b = a + 1; b < indices.size(); ++b) {
                    const auto& za = *rows[indices[a]];
                    const auto& zb = *rows[indices[b]];
                    if (std::hypot(za.X - zb.X, za.Z - zb.Z) < 0.5)
                        Add(RowRef{kZombies, indices[b], zb.ID},
                            "stands on the same spot as row " + std::to_string(indices[a] + 1));
                }
            }
        }
    }

    int ZombieCount(int level) const {
        // Challenges -1, -2 and -3 all share the rows filed under level -1, so a count for -3 must
        // be taken there; its own number has no zombies and would make every kill target look out
        // of reach.
        const int placedOn = level < 0 ? kChallengeZombieLevel : level;
        return static_cast<int>(GlobalConfig::GetZombieReference(placedOn).size());
    }

    void CheckMissions() {
        CheckBounds(kMissions, Conf::MissionReference, kMissionBounds);
        const auto& rows = Conf::MissionReference.Rows();
        // Per level, the row index of each star count (1-3).
        std::map<int, std::array<std::vector<std::size_t>, 4>> byLevel;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& m = *rows[i];
            const RowRef at{kMissions, i, m.ID};
            if (!IsLevel(m.LevelID) && !IsChallenge(m.LevelID)) {
                Add(at, "LevelID " + std::to_string(m.LevelID) + " is neither a level (" + Levels() +
                            ") nor a challenge (-1..-3)");
                continue;
            }
            if (m.Stars < 1 || m.Stars > 3) continue;  // bounds say so
            byLevel[m.LevelID][m.Stars].push_back(i);
            if (IsLevel(m.LevelID)) {
                auto reward = GlobalConfig::GetWeaponReference(m.FirstRewardItem);
                if (m.FirstRewardItem == 0) {
                    // No first-win reward: the levels past the unlocks (every gun is the player's).
                    if (m.FirstRewardAmout != 0)
                        Add(at, "FirstRewardItem 0 pays no fragments, so FirstRewardAmout must be 0, not " +
                                    std::to_string(m.FirstRewardAmout));
                } else if (!reward) {
                    Add(at, "FirstRewardItem " + std::to_string(m.FirstRewardItem) + " is not a weapon");
                } else if (reward->NeedFragment <= 0) {
                    Add(at, "FirstRewardItem " + std::to_string(m.FirstRewardItem) +
                                " needs no fragments: the result screen would never bring back its Next Mission button");
                }
                if (m.CurrentLevelIcon.empty() || m.NextLevelIcon.empty())
                    Add(at, "CurrentLevelIcon and NextLevelIcon must name sprites of the Main atlas");
                if (m.Stars == 3 && m.MissionDescription.empty())
                    Add(at, "MissionDescription is empty (the stage map shows it)");
            }
        }
        std::vector<int> expected;
        for (int level = 1; level <= levelCount; ++level) expected.push_back(level);
        expected.insert(expected.end(), kChallenges.begin(), kChallenges.end());
        for (int level : expected) {
            auto& stars = byLevel[level];
            for (int s = 1; s <= 3; ++s) {
                if (stars[s].empty())
                    Add(kMissions, LevelName(level) + " has no " + std::to_string(s) + "-star row");
                for (std::size_t k = 1; k < stars[s].size(); ++k)
                    Add(RowRef{kMissions, stars[s][k], rows[stars[s][k]]->ID},
                        LevelName(level) + " already has a " + std::to_string(s) + "-star row (row " +
                            std::to_string(stars[s][0] + 1) + ")");
            }
            if (stars[1].empty() || stars[2].empty() || stars[3].empty()) continue;
            const auto& one = *rows[stars[1][0]];
            const auto& two = *rows[stars[2][0]];
            const auto& three = *rows[stars[3][0]];
            if (one.Count != 0)
                Add(RowRef{kMissions, stars[1][0], one.ID},
                    "the 1-star row's Count must be 0 so that every win earns a star");
            if (two.Count < one.Count || three.Count < two.Count)
                Add(RowRef{kMissions, stars[3][0], three.ID},
                    "more stars must need at least as many kills (" + std::to_string(one.Count) + ", " +
                        std::to_string(two.Count) + ", " + std::to_string(three.Count) + ")");
            const int zombies = ZombieCount(level);
            if (three.Count > zombies)
                Add(RowRef{kMissions, stars[3][0], three.ID},
                    "3 stars need " + std::to_string(three.Count) + " kills but " + LevelName(level) +
                        " has only " + std::to_string(zombies) + " zombies");
        }
        // The stage map and level wrapping go by row ID: the levels must come out as 1, 2, 3 ...
        auto list = GlobalConfig::GetMissionList();
        for (std::size_t i = 0; i < list.size() && i < static_cast<std::size_t>(levelCount); ++i) {
            if (list[i]->LevelID != static_cast<int>(i) + 1) {
                Add(kMissions, "by row ID the 3-star rows list level " + std::to_string(list[i]->LevelID) +
                                   " in place " + std::to_string(i + 1) + ": levels must be listed " + Levels() +
                                   " in ID order");
                break;
            }
        }
        CheckRewardsRise(byLevel);
    }

    // Going on never pays less: each star count pays at least what it paid on the level before,
    // so the campaign's income only falls when the player earns fewer stars.
    void CheckRewardsRise(const std::map<int, std::array<std::vector<std::size_t>, 4>>& byLevel) {
        const auto& rows = Conf::MissionReference.Rows();
        for (int level = 2; level <= levelCount; ++level) {
            auto before = byLevel.find(level - 1), now = byLevel.find(level);
            if (before == byLevel.end() || now == byLevel.end()) continue;
            for (int s = 1; s <= 3; ++s) {
                if (before->second[s].empty() || now->second[s].empty()) continue;  // reported above
                const auto& was = *rows[before->second[s][0]];
                const auto& is = *rows[now->second[s][0]];
                if (is.StarsGoldReward < was.StarsGoldReward)
                    Add(RowRef{kMissions, now->second[s][0], is.ID},
                        LevelName(level) + " pays " + std::to_string(is.StarsGoldReward) + " coins for " +
                            std::to_string(s) + (s == 1 ? " star" : " stars") + ", less than the " +
                            std::to_string(was.StarsGoldReward) + " of " + LevelName(level - 1) +
                            " (row " + std::to_string(before->second[s][0] + 1) + "): rewards must not fall as the campaign goes on");
            }
        }
    }

    // First-win fragments must unlock each locked armory gun, and stop once it is unlocked
    // (more would open its unlock dialog again). Sums are 64-bit: the amounts are the file's.
    void CheckUnlockSchedule() {
        std::map<int, std::int64_t> least;  // fragments sure to be paid so far, per weapon
        std::map<int, std::int64_t> most;   // fragments that may have been paid so far
        for (int level = 1; level <= levelCount; ++level) {
            std::map<int, int> levelLeast, levelMost;
            int rowsOfLevel = 0;
            for (const auto& m : Conf::MissionReference) {
                if (m->LevelID != level || m->Stars < 1 || m->Stars > 3) continue;
                ++rowsOfLevel;
                levelMost[m->FirstRewardItem] = std::max(levelMost[m->FirstRewardItem], m->FirstRewardAmout);
            }
            for (const auto& [weapon, amount] : levelMost) {
                int paidByEveryRow = amount;
                int rowsPaying = 0;
                for (const auto& m : Conf::MissionReference) {
                    if (m->LevelID != level || m->Stars < 1 || m->Stars > 3 || m->FirstRewardItem != weapon) continue;
                    ++rowsPaying;
                    paidByEveryRow = std::min(paidByEveryRow, m->FirstRewardAmout);
                }
                levelLeast[weapon] = rowsPaying == rowsOfLevel ? paidByEveryRow : 0;
            }
            for (const auto& [weapon, amount] : levelMost) {
                auto w = GlobalConfig::GetWeaponReference(weapon);
                if (!w || w->NeedFragment <= 0 || amount <= 0) continue;
                if (most[weapon] >= w->NeedFragment)
                    Add(kMissions, "level " + std::to_string(level) + " pays fragments of weapon " +
                                       std::to_string(weapon) + ", which earlier levels already unlock");
                most[weapon] += amount;
                least[weapon] += levelLeast[weapon];
            }
        }
        auto player = GlobalConfig::GetPlayerReference();
        for (const auto& w : GlobalConfig::GetWeaponList()) {
            if (w->NeedFragment <= 0 || (player && w->ID == player->DefaultWeaponID)) continue;
            if (least[w->ID] < w->NeedFragment)
                Add(RowOf(kWeapons, Conf::WeaponReference, w->ID),
                    "needs " + std::to_string(w->NeedFragment) + " fragments but the levels' first wins pay only " +
                        std::to_string(least[w->ID]));
        }
    }

    // The rows a win of the level can earn: one for each kill count that changes the result.
    static std::vector<MissionReferencePtr> Wins(int level) {
        // Tries a win without kills and one at each row's Count, on the premise that the result
        // changes only at those numbers. Counts of 0, 10 and 20 give the kills 0, 0, 10 and 20.
        std::vector<int> kills{0};
        for (const auto& m : Conf::MissionReference) {
            if (m->LevelID == level) kills.push_back(m->Count);
        }
        std::vector<MissionReferencePtr> wins;
        for (int k : kills) {
            auto row = GlobalConfig::GetMissionReferenceByKillCount(level, k);
            // An empty result means that no row applies at that kill count. Rows are compared by
            // pointer, so a row found at two kill counts enters once, while two separate rows with
            // equal contents would both stay.
            if (row && std::find(wins.begin(), wins.end(), row) == wins.end()) wins.push_back(row);
        }
        return wins;
    }

    // On level 3 the upgrade tutorial shows the first armory weapon's Price as the price of the
    // upgrade it teaches, and the armory then upgrades the weapon in hand at its level 1. That
    // is the default weapon, unless the first wins of levels 1 and 2 complete a weapon's
    // NeedFragment: the unlock dialog that opens then claims it at level 1 and equips it. The
    // rows those wins pay depend on the kills, so every way of winning the two levels is
    // followed. The coins in hand, DefaultCoin and the least the two wins pay, must cover the
    // upgrade; they are added in 64 bits, whatever the file holds.
    void CheckUpgradeTutorial() {
        auto player = GlobalConfig::GetPlayerReference();
        auto list = GlobalConfig::GetWeaponList();
        if (!player || list.empty()) return;
        const std::vector<std::vector<MissionReferencePtr>> levels{Wins(1), Wins(2)};
        if (levels[0].empty() || levels[1].empty()) return;  // the missions' own rules report it

        struct InHand {
            int weapon;
            int claimedOn;  // the level whose first win completed it; 0 for the default weapon
            std::int64_t leastCoins;
        };
        std::vector<InHand> inHand;
        // Pairs each possible result of level 1 with each of level 2, so three results on both
        // give nine paths. Following only the best or the worst win could miss a path that ends
        // with a different weapon in hand.
        for (const auto& first : levels[0]) {
            for (const auto& second : levels[1]) {
                InHand path{player->DefaultWeaponID, 0, player->DefaultCoin};
                std::map<int, std::int64_t> fragments;
                int level = 0;
                for (const auto& win : {first, second}) {
                    ++level;
                    // The coins are added before the tests on the reward, because a win pays them
                    // even when its fragments lead to nothing and the loop moves on.
                    path.leastCoins += win->StarsGoldReward;
                    auto reward = GlobalConfig::GetWeaponReference(win->FirstRewardItem);
                    if (!reward || reward->NeedFragment <= 0) continue;
                    fragments[reward->ID] += win->FirstRewardAmout;
                    // Fragments add up over both levels: with 20 needed, 10 from each win complete
                    // the weapon on level 2. If the two wins complete different weapons, the later
                    // one replaces the earlier in hand.
                    if (fragments[reward->ID] >= reward->NeedFragment) {
                        path.weapon = reward->ID;
                        path.claimedOn = level;
                    }
                }
                // Keeps one entry per weapon, with the fewest coins with which it can be reached,
                // since the price must be affordable on the poorest path. Two paths to the same
                // weapon with 500 and 300 coins become one entry with 300.
                auto same = std::find_if(inHand.begin(), inHand.end(),
                                         [&](const InHand& h) { return h.weapon == path.weapon; });
                if (same == inHand.end())
                    inHand.push_back(path);
                else
                    same->leastCoins = std::min(same->leastCoins, path.leastCoins);
            }
        }

        const auto& shown = list.front();
        const RowRef at = RowOf(kWeapons, Conf::WeaponReference, shown->ID);
        for (const InHand& held : inHand) {
            // Each weapon that can be in hand is compared with the one price the tutorial shows,
            // so several weapons with different level-1 prices cannot all agree with it.
            auto upgrade = GlobalConfig::GetWeaponLevelReference(held.weapon, 1);
            if (!upgrade) continue;  // the weapon levels' own rules report it
            const std::string weapon =
                "weapon " + std::to_string(held.weapon) +
                (held.claimedOn == 0 ? " (the default weapon)"
                                     : " (claimed from the first-win fragments of level " +
                                           std::to_string(held.claimedOn) + ")");
            if (shown->Price != upgrade->Price)
                Add(at, "the upgrade tutorial on level " + std::to_string(kGuideLevel) + " shows this Price, " +
                            std::to_string(shown->Price) + ", but there the armory upgrades " + weapon + " for " +
                            std::to_string(upgrade->Price) + ", the Price of its level-1 row (" +
                            std::string(kLevels) + ", ID " + std::to_string(upgrade->ID) + ")");
            // A negative price means that there is no upgrade to pay for. Exactly enough coins
            // will do: 300 coins cover a price of 300.
            if (upgrade->Price >= 0 && held.leastCoins < upgrade->Price)
                Add(RowRef{kPlayer, 0, player->ID},
                    "a player reaches level " + std::to_string(kGuideLevel) + " with " +
                        std::to_string(held.leastCoins) +
                        " coins at least (DefaultCoin and the least the wins of levels 1 and 2 pay), too few for "
                        "the tutorial's upgrade of " +
                        weapon + ", which costs " + std::to_string(upgrade->Price));
        }
    }

    void CheckDailyMissions() {
        CheckBounds(kDaily, Conf::DailyMissionReference, kDailyBounds);
        const auto& rows = Conf::DailyMissionReference.Rows();
        // Gathers the IDs in use, so that the loop below can name each of the six counters that
        // has no row.
        std::set<int> ids;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& d = *rows[i];
            ids.insert(d.ID);
            if (d.Description.empty()) Add(RowRef{kDaily, i, d.ID}, "Description is empty");
        }
        for (int id = 1; id <= kDailyMissionCount; ++id) {
            if (!ids.contains(id)) Add(kDaily, "no daily mission " + std::to_string(id));
        }
    }

    void CheckBuffs() {
        CheckBounds(kBuffs, Conf::BuffReference, kBuffBounds);
        const auto& rows = Conf::BuffReference.Rows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The bound accepts 0 because its ends are inclusive. As a damage factor 0 would wipe
            // out the hit, and as added thousandths it would change nothing.
            if (rows[i]->Value <= 0) Add(RowRef{kBuffs, i, rows[i]->ID}, "Value must be above 0");
        }
        // The HUD and the buff expiry treat the ID as the buff type.
        for (int type : {Define::BuffType::BounsAttack, Define::BuffType::HeadshotProbability}) {
            // Looks the type up as an ID and tells two faults apart: no such row, or a row whose
            // BuffType disagrees with its ID. A row with ID 2 and BuffType 1 is told that it must
            // have BuffType 2.
            auto buff = GlobalConfig::GetBuffReference(type);
            if (!buff)
                Add(kBuffs, "no buff with ID " + std::to_string(type));
            else if (buff->BuffType != type)
                Add(RowOf(kBuffs, Conf::BuffReference, type),
                    "buff " + std::to_string(type) + " must have BuffType " + std::to_string(type));
        }
    }
};

}  // namespace

std::vector<std::string> CheckConfigData() { return Checker().Run(); }

}  // namespace game
