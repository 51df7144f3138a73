// The save store: round trips, missing keys, a killed writer, damaged files.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/log.h"
#include "engine/store/kv_store.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("der-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "save.db";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(StoreTest, RoundTripAndMissingKeys) {
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("Coin"), 0);
        EXPECT_EQ(store.GetString("LastTime"), "");
        EXPECT_FALSE(store.HasKey("Coin"));
        store.SetInt("Coin", 1250);
        store.SetInt("Coin", 1300);  // overwrite
        store.SetInt("Big", 1LL << 40);
        store.SetString("LastTime", "2026-12-22 21:00:00");
        store.SetString("Quote's", "it's \"fine\"; DROP TABLE ints; --");
        EXPECT_TRUE(store.HasKey("Coin"));
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 1300);
    EXPECT_EQ(reopened.GetInt("Big"), 1LL << 40);
    EXPECT_EQ(reopened.GetString("LastTime"), "2026-12-22 21:00:00");
    EXPECT_EQ(reopened.GetString("Quote's"), "it's \"fine\"; DROP TABLE ints; --");
    EXPECT_EQ(reopened.GetString("Coin"), "") << "integers and texts are read separately";
    reopened.DeleteKey("Coin");
    EXPECT_EQ(reopened.GetInt("Coin"), 0);
    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("LastTime"));
}

TEST_F(StoreTest, EverythingWrittenBeforeAKillIsStillThere) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        KeyValueStore store(file);
        for (int i = 0; i < 200; ++i) store.SetInt("Key" + std::to_string(i), i * 7);
        store.SetString("Last", "written before the kill");
        const char done = 'x';
        if (::write(ready[1], &done, 1) != 1) ::_exit(3);
        for (;;) ::pause();  // killed here, store still open
    }
    ::close(ready[1]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store(file);
    EXPECT_TRUE(store.MovedAside().empty());
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store.GetInt("Key" + std::to_string(i)), i * 7) << i;
    EXPECT_EQ(store.GetString("Last"), "written before the kill");
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::string garbage = "this is no save file at all, only text that a crash left behind\n";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 100; ++i) out << garbage;
    }
    engine::LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_TRUE(log.Contains(file.string()));
    ASSERT_FALSE(store.MovedAside().empty());
    ASSERT_TRUE(fs::exists(store.MovedAside()));
    std::ifstream kept(store.MovedAside(), std::ios::binary);
    std::string firstLine;
    std::getline(kept, firstLine);
    EXPECT_EQ(firstLine + "\n", garbage) << "the old file is kept as it was";
    EXPECT_EQ(store.GetInt("Coin"), 0);
    store.SetInt("Coin", 5);
    EXPECT_EQ(store.GetInt("Coin"), 5);
}

TEST_F(StoreTest, AFolderThatCannotHoldAStoreIsAClearError) {
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    try {
        KeyValueStore store(blocker / "save.db");
        FAIL() << "opened a store inside a file";
    } catch (const engine::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find((blocker / "save.db").string()), std::string::npos) << e.what();
    }
}
