// A save the game cannot use at start, end to end through the real executable: exit status 2,
// one line naming the file and why, and the save left exactly as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/kv_store.h"
#include "support/run_executable.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testing_support::RunResult;
using testing_support::Execute;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("der-store-open-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

}  // namespace

TEST_F(StoreOpenTest, ASaveHeldByAnotherProgramStopsTheStartAndIsLeftAsItIs) {
    const fs::path save = dataDir / "save.db";
    {
        engine::KeyValueStore store(save);
        store.SetInt("Coin", 1234);
    }
    const std::string before = Bytes(save);

    // Another program reading the save keeps the file's lock bytes (SQLite's file format puts
    // them at 1 GiB) locked for itself, as SQLite's exclusive lock does.
    const int held = ::open(save.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;
    lock.l_len = 512;
    ASSERT_EQ(::fcntl(held, F_SETLK, &lock), 0);
    const Outcome run = Execute("--headless --scene Demo --frames 1 --data-dir " + dataDir.string());
    ::close(held);

    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("dead-end-road: save file " + save.string() + " cannot be opened: another program holds it locked"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("damaged"), std::string::npos) << run.out;
    EXPECT_EQ(Bytes(save), before);
    for (const auto& entry : fs::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();

    // Once the other program is gone, the game starts with the save as it was.
    const Outcome again = Execute("--headless --scene Demo --frames 1 --data-dir " + dataDir.string());
    EXPECT_EQ(again.exitCode, 0) << again.out;
    engine::KeyValueStore store(save);
    EXPECT_EQ(store.GetInt("Coin"), 1234);
}

TEST_F(StoreOpenTest, ADataFolderThatIsAFileStopsTheStart) {
    const fs::path blocker = dataDir / "not-a-folder";
    std::ofstream(blocker) << "x";
    const Outcome run = Execute("--headless --scene Demo --frames 1 --data-dir " + blocker.string());
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("dead-end-road: data folder " + blocker.string() + " for save file"), std::string::npos)
        << run.out;
    EXPECT_EQ(Bytes(blocker), "x");
}

TEST_F(StoreOpenTest, ASecondGameOnTheSameSaveStopsAndTheFirstPlaysOnUndisturbed) {
    const fs::path save = dataDir / "save.db";
    // The first game plays the whole campaign; the second starts while it holds the save.
    const std::string first = std::string(DER_EXECUTABLE) + " --headless --seed 3 --levels 1-20 --data-dir " +
                              dataDir.string() + " > " + (dataDir / "first.out").string() + " 2>&1";
    FILE* running = ::popen(first.c_str(), "r");
    ASSERT_NE(running, nullptr);
    for (int i = 0; i < 5000 && !fs::exists(dataDir / "save.db.lock"); ++i) ::usleep(1000);
    ASSERT_TRUE(fs::exists(dataDir / "save.db.lock")) << "the first game never opened its save";
    const Outcome second = Execute("--headless --scene Demo --frames 1 --data-dir " + dataDir.string());
    const int status = ::pclose(running);

    EXPECT_EQ(second.exitCode, 2) << second.out;
    EXPECT_NE(second.out.find("dead-end-road: another game is using " + save.string()), std::string::npos) << second.out;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Bytes(dataDir / "first.out");
    EXPECT_NE(Bytes(dataDir / "first.out").find("\"battles_won\":20"), std::string::npos) << Bytes(dataDir / "first.out");
    engine::KeyValueStore store(save);
    EXPECT_EQ(store.GetInt("CurrentMaxLevel"), 21) << "the first game's progress is whole";
}
