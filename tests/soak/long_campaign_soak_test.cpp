// The long campaign, levels 1 to 60, played by the autopilot through the menus from a fresh save
// with three seeds: every level is won with few revives, each loop round the twenty roads costs
// more health than the one before, the reward never falls from one level to the next by more
// than the stars' spread, and the coins earned have mostly gone into the armory by the end.
// A long run, left out of ./check: ctest --test-dir build -L soak.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int LastLevel = 60;
constexpr int LoopLength = 20;  // the twenty roads, gone round three times
constexpr int DefaultCoin = 100;
constexpr int MostRevives = 15;  // of sixty levels

struct CampaignRun {
    std::vector<nlohmann::json> levels;  // the won battles, in order
    std::string output;
};

CampaignRun Play(int seed, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    const std::string command = std::string(DER_EXECUTABLE) + " --headless --levels 1-" + std::to_string(LastLevel) +
                                " --seed " + std::to_string(seed) + " --data-dir '" + dataDir.string() + "' 2>/dev/null";
    CampaignRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::string line;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        run.output += line;
        auto value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_object() && value.contains("result")) run.levels.push_back(value);
        line.clear();
    }
    ::pclose(pipe);
    return run;
}

// The coins each level pays for 1 and 3 stars, from the shipped mission table.
std::map<int, std::pair<int, int>> StarRewards() {
    std::map<int, std::pair<int, int>> rewards;
    std::FILE* file = std::fopen((std::string(DER_ASSETS_DIR) + "/Json/MissionReference.json").c_str(), "rb");
    if (!file) return rewards;
    std::string text;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;) text.append(buffer.data(), n);
    std::fclose(file);
    for (const auto& row : nlohmann::json::parse(text)) {
        const int level = row["LevelID"], stars = row["Stars"], coins = row["StarsGoldReward"];
        if (stars == 1) rewards[level].first = coins;
        if (stars == 3) rewards[level].second = coins;
    }
    return rewards;
}

}  // namespace

TEST(LongCampaignSoakTest, SixtyLevelsAreWonAndKeepPayingAndAsking) {
    const auto rewards = StarRewards();
    ASSERT_EQ(rewards.count(LastLevel), 1u);
    for (int seed : {3, 7, 11}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const auto dataDir =
            std::filesystem::temp_directory_path() / ("der-long-campaign-" + std::to_string(::getpid()));
        const CampaignRun run = Play(seed, dataDir);
        std::filesystem::remove_all(dataDir);
        ASSERT_EQ(run.levels.size(), static_cast<size_t>(LastLevel)) << run.output.substr(0, 2000);

        int revives = 0;
        long long earned = 0;
        std::array<double, 3> healthSpent{};  // per loop: hit points lost, a revive counting as a life
        for (int i = 0; i < LastLevel; ++i) {
            const auto& level = run.levels[static_cast<size_t>(i)];
            ASSERT_EQ(level["level"], i + 1);
            EXPECT_EQ(level["result"], "won") << "level " << i + 1;
            revives += level["revives"].get<int>();
            // The autopilot takes the double reward after every win.
            earned += 2LL * level["coins"].get<int>();
            healthSpent[static_cast<size_t>(i / LoopLength)] +=
                100 - level["hp_left"].get<int>() + 100 * level["revives"].get<int>();
            // Level 60 is a multiple of the table's length, which plays level 20's mission.
            if (i == 0 || i + 1 == LastLevel) continue;
            const int fall = run.levels[static_cast<size_t>(i - 1)]["coins"].get<int>() - level["coins"].get<int>();
            const auto [one, three] = rewards.at(i + 1);
            EXPECT_LE(fall, three - one) << "level " << i + 1 << " pays " << fall << " fewer coins than level " << i;
        }
        EXPECT_LE(revives, MostRevives);
        EXPECT_LT(healthSpent[0], healthSpent[1]) << "the second loop costs more health than the first";
        EXPECT_LT(healthSpent[1], healthSpent[2]) << "the third loop costs more health than the second";
        // What is left at the end, the double reward of the last level taken.
        const auto& last = run.levels.back();
        const long long left = last["coin_total"].get<long long>() + last["coins"].get<long long>();
        const long long spent = DefaultCoin + earned - left;
        EXPECT_GE(spent * 4, earned * 3) << "spent " << spent << " of " << earned << " coins earned";
    }
}
