// The save store: round trips, missing keys, a killed writer, damaged files, saves that cannot
// be used right now (locked, read-only, a full disk), and writes that fail while playing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Reads a file whole, without newline translation. A file that does not exist gives an empty
// string, so a caller may ask for a journal file that is not there.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a folder with its bytes. The shared-memory index is only listed: a reader
// updates it without changing anything saved.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Comparing two of these maps finds a changed byte as well as a file that was added, removed
    // or renamed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        files[name] = name.ends_with("-shm") ? "" : Bytes(entry.path());
    }
    return files;
}

// Another program's connection to a save file: holds locks, writes files of its own shape.
class OtherProgram {
public:
    // Opens through SQLite's current default file layer and creates the database if there is none,
    // which lets a test make a file of its own shape.
    explicit OtherProgram(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    // Closing gives up the connection's locks and rolls back a transaction left open, so the scope
    // of this object decides how long the file is held.
    ~OtherProgram() { sqlite3_close(db); }
    // A copy would close the same connection a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Runs one or more statements separated by semicolons. An ASSERT here ends only this function,
    // not the test that called it.
    void Run(const std::string& sql) {
        const char* next = sql.c_str();
        while (*next) {
            sqlite3_stmt* statement = nullptr;
            // SQLite compiles the first statement and moves next to the text after it, which is
            // what carries the loop through the whole string.
            ASSERT_EQ(sqlite3_prepare_v2(db, next, -1, &statement, &next), SQLITE_OK) << sqlite3_errmsg(db);
            if (!statement) break;  // only blanks were left
            int rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            }
            // Finalized before the result is checked, because the ASSERT returns on failure and an
            // unfinalized statement would keep sqlite3_close from closing the connection.
            sqlite3_finalize(statement);
            ASSERT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db);
        }
    }

    // What the file itself holds for a key, past anything a store keeps in memory.
    std::optional<long long> Int(const std::string& key) { return Value<long long>("ints", key); }
    std::optional<std::string> Text(const std::string& key) { return Value<std::string>("texts", key); }

private:
    // Gives nullopt when the key has no row, so a test can tell a missing key from a stored 0 or
    // an empty text.
    template <typename T>
    std::optional<T> Value(const std::string& table, const std::string& key) {
        sqlite3_stmt* statement = nullptr;
        // A table's name cannot be a bound parameter, so it is joined into the text. It comes only
        // from the two callers above, while the key is bound.
        const std::string sql = "SELECT value FROM " + table + " WHERE key = ?1";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<T> value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            // Chosen at compile time, because neither column type can be assigned to the other
            // kind of optional.
            if constexpr (std::is_same_v<T, long long>)
                value = sqlite3_column_int64(statement, 0);
            else
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // SQLite's text pointer ends with the statement, so the value has been copied into a
        // string before this.
        sqlite3_finalize(statement);
        return value;
    }
    sqlite3* db = nullptr;
};

// SQLite's own file layer, installed as the default while it lives, with its writes failing on
// request the way a full or failing disk makes them fail.
class FaultyDisk {
public:
    // None passes writes through. Full and Failing stop them before a byte reaches the real layer.
    enum class Fault { None, Full, Failing };

    FaultyDisk() {
        // Remembers the default layer, which does the actual work and must be put back by the
        // destructor.
        real = sqlite3_vfs_find(nullptr);
        // Starts as a copy of the real layer, so deleting files, checking access, time and the
        // rest behave as before. Only the name, the link, the file size and xOpen change.
        vfs = *real;
        vfs.zName = "der-faulty-disk";
        vfs.pNext = nullptr;
        // SQLite allocates this many bytes for each file it opens. There must be room for the
        // wrapper and, directly behind it, for the real layer's own file structure.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.xOpen = &Open;
        // The 1 makes this the default layer, so a store opened from now on uses it without being
        // told. Connections opened earlier keep the layer they started with.
        sqlite3_vfs_register(&vfs, 1);
    }
    // Files opened through this layer still use its tables, so the tests declare the disk before
    // their stores, which are then closed first.
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
        // The fault is static and would otherwise carry over to the next disk.
        fault = Fault::None;
    }
    // SQLite keeps the address of the vfs member while it is registered, so the object must stay
    // where it is.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Also takes effect for files that are already open, since each write looks at the fault anew.
    void Set(Fault now) { fault = now; }

private:
    struct File {
        // Must come first: SQLite knows the file only as a sqlite3_file pointer, and the casts
        // between the two rely on both starting at the same address.
        sqlite3_file base;
        sqlite3_file* inner;  // the real layer's file, stored right after this one
    };
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
    static const sqlite3_io_methods* Real(sqlite3_file* f) { return Inner(f)->pMethods; }

    // SQLITE_OK here means that no fault is set and the real write should go ahead.
    static int Injected() {
        // errno as the system leaves it, since SQLite reads it for the reason of an I/O error.
        if (fault == Fault::Full) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        if (fault == Fault::Failing) {
            errno = EIO;
            return SQLITE_IOERR_WRITE;
        }
        return SQLITE_OK;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* wrapped = reinterpret_cast<File*>(file);
        // Adding 1 to a File pointer steps over one whole File, to the space that szOsFile
        // reserved for the inner file.
        wrapped->inner = reinterpret_cast<sqlite3_file*>(wrapped + 1);
        // The real layer is handed its own table and not the wrapper's, as it would have been
        // without the wrapper.
        const int rc = real->xOpen(real, name, wrapped->inner, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the
        // inner file means a file that was never opened is not closed, and one that needs closing
        // is.
        wrapped->base.pMethods = wrapped->inner->pMethods ? &methods : nullptr;
        return rc;
    }

    // The entries are matched by position to SQLite's table, so their order must not change. The
    // leading 3 is the table's version: it tells SQLite that the shared-memory calls, which its
    // write-ahead journal uses, and the fetch calls are present.
    static inline const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) { return Real(f)->xClose(Inner(f)); },
        [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) { return Real(f)->xRead(Inner(f), data, n, at); },
        [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            // Writing is the one operation that can be made to fail. Reads, locks, syncs and
            // truncation go on working, so a store can still read its save while the disk is
            // "full".
            const int rc = Injected();
            return rc != SQLITE_OK ? rc : Real(f)->xWrite(Inner(f), data, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->xTruncate(Inner(f), size); },
        [](sqlite3_file* f, int flags) { return Real(f)->xSync(Inner(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->xFileSize(Inner(f), size); },
        [](sqlite3_file* f, int level) { return Real(f)->xLock(Inner(f), level); },
        [](sqlite3_file* f, int level) { return Real(f)->xUnlock(Inner(f), level); },
        [](sqlite3_file* f, int* held) { return Real(f)->xCheckReservedLock(Inner(f), held); },
        [](sqlite3_file* f, int op, void* arg) { return Real(f)->xFileControl(Inner(f), op, arg); },
        [](sqlite3_file* f) { return Real(f)->xSectorSize(Inner(f)); },
        [](sqlite3_file* f) { return Real(f)->xDeviceCharacteristics(Inner(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return Real(f)->xShmMap(Inner(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return Real(f)->xShmLock(Inner(f), offset, n, flags); },
        [](sqlite3_file* f) { Real(f)->xShmBarrier(Inner(f)); },
        [](sqlite3_file* f, int deleteToo) { return Real(f)->xShmUnmap(Inner(f), deleteToo); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->xFetch(Inner(f), at, n, out); },
        [](sqlite3_file* f, sqlite3_int64 at, void* page) { return Real(f)->xUnfetch(Inner(f), at, page); },
    };
    // Static because SQLite calls plain functions that get no FaultyDisk to look at. For the same
    // reason only one may live at a time.
    static inline sqlite3_vfs* real = nullptr;
    static inline Fault fault = Fault::None;
    sqlite3_vfs vfs{};
};

// What opening a store said: nullopt when it opened, else the StoreError's message.
using Refusal = std::optional<std::string>;

// A store that does open is closed again before this returns, so the attempt keeps no hold on the
// file. Only a StoreError counts as a refusal; another kind of exception reaches the test.
Refusal TryOpening(const fs::path& file) {
    try {
        KeyValueStore store(file);
        return std::nullopt;
    } catch (const engine::StoreError& e) {
        return std::string(e.what());
    }
}

// True when a file this process may not read cannot be opened by it (false for root).
bool PermissionsBindThisProcess() {
    // The process id in the name keeps test processes that run at the same time from using each
    // other's probe.
    const fs::path probe = fs::temp_directory_path() / ("der-permission-probe-" + std::to_string(::getpid()));
    std::ofstream(probe) << "x";
    fs::permissions(probe, fs::perms::none);
    // Finds out by trying, instead of asking for the user id, so it also answers for file systems
    // that ignore permissions.
    const bool bound = !std::ifstream(probe).is_open();
    fs::remove(probe);
    return bound;
}

// True when a second hold of a file lock in this process is refused, as another game's would
// be; a browser's file system only pretends to lock.
bool FileLocksHold(const fs::path& dir) {
    const fs::path probe = dir / "lock-probe";
    // The file is opened twice because flock ties a lock to one opening of a file. Two openings
    // compete even within a single process, while a duplicated descriptor would share the lock.
    const int first = ::open(probe.c_str(), O_RDWR | O_CREAT, 0644);
    const int second = ::open(probe.c_str(), O_RDWR);
    // LOCK_NB makes the second attempt fail at once. Without it the process would wait forever for
    // a lock it holds itself.
    const bool hold = ::flock(first, LOCK_EX | LOCK_NB) == 0 && ::flock(second, LOCK_EX | LOCK_NB) != 0;
    ::close(second);
    ::close(first);
    fs::remove(probe);
    return hold;
}

// Opens the store in a child process that file permissions bind: root ignores them, and the
// tests may run as root. nullopt in `skipped` when the child could not give up root.
Refusal TryOpeningAsPlainUser(const fs::path& file, std::string& skipped) {
    // The child sends its result through this pipe, as memory it changes after the fork is not
    // seen by the parent.
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0 && errno == ENOSYS) {
        ::close(channel[0]);
        ::close(channel[1]);
        // No second process here (a browser's tab is one program): this one opens it, when the
        // file system's permissions hold for it too (there is no root in a browser).
        if (!PermissionsBindThisProcess()) {
            skipped = "this process ignores file permissions and can start no other";
            return std::nullopt;
        }
        return TryOpening(file);
    }
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(channel[0]);
        // The group is given up first, because a process that is no longer root may not change it.
        // Exit code 77 tells the parent that the privileges could not be dropped and that the
        // store was not tried.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        const Refusal refusal = TryOpening(file);
        // The prefix tells a refusal from a success, and the parent cuts off its nine characters
        // again.
        const std::string report = refusal ? "refused: " + *refusal : "opened";
        // The child then leaves with _exit, so it does not return into the test framework or run
        // the parent's exit handlers and TearDown on the shared folder.
        ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[512];
    // Reads until every write end of the pipe is closed. The parent has closed its own just
    // before; with that still open, the read would not end when the child exits.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    // The child is waited for after the pipe has been drained, so a long report cannot leave both
    // processes waiting for each other.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) skipped = "this root cannot become an unprivileged user";
    if (report.starts_with("refused: ")) return report.substr(9);
    // Also reached when the child could not drop its privileges, so the caller must look at
    // skipped before it takes nullopt to mean that the store opened.
    return std::nullopt;
}

}  // namespace

// Gives each test a folder of its own and the path of a save in it. The save does not exist until
// a test, WriteSave or a store makes it.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("der-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Reset();
    }
    void TearDown() override {
        std::error_code ignored;  // a test that failed half-way may have left the folder closed
        // Files cannot be removed from a folder without write permission, so the owner's rights
        // are restored first. The overloads with an error code do not throw, which suits a folder
        // that may be half gone.
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }
    // Tests with several cases call this at the start of each one, so no case sees the files of
    // the one before. Stores on the old file must be closed by then.
    void Reset() {
        if (fs::exists(dir)) fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "save.db";
    }
    // A save as the game leaves it, closed.
    void WriteSave() {
        // The store closes at the end of this function. Later checks rely on these values: 100 and
        // "old" mean the save is unchanged, and Gone is there to be deleted.
        KeyValueStore store(file);
        store.SetInt("Coin", 100);
        store.SetString("Name", "old");
        store.SetInt("Gone", 1);
    }
    bool AnythingMovedAside() const {
        // A damaged save is kept under a name containing ".damaged-", so finding none means the
        // store did not take the file for a broken one.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
        return false;
    }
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
        // 1 << 40 is 1099511627776, too large for 32 bits, so it would come back changed if a
        // value were narrowed on the way.
        store.SetInt("Big", 1LL << 40);
        store.SetString("LastTime", "2026-12-22 21:00:00");
        // Quotes and SQL in a key or a value must come back as plain text, which they would not if
        // they were pasted into a statement.
        store.SetString("Quote's", "it's \"fine\"; DROP TABLE ints; --");
        EXPECT_TRUE(store.HasKey("Coin"));
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    // The first store was closed with its scope, so these values come from the file and not from
    // its memory.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 1300);
    EXPECT_EQ(reopened.GetInt("Big"), 1LL << 40);
    EXPECT_EQ(reopened.GetString("LastTime"), "2026-12-22 21:00:00");
    EXPECT_EQ(reopened.GetString("Quote's"), "it's \"fine\"; DROP TABLE ints; --");
    EXPECT_EQ(reopened.GetString("Coin"), "") << "integers and texts are read separately";
    reopened.DeleteKey("Coin");
    EXPECT_EQ(reopened.GetInt("Coin"), 0);
    EXPECT_EQ(reopened.GetInt("Coin", -1), -1) << "a deleted key reads as the fallback asked for";
    // This read leaves the value in the store's memory. The check after DeleteAll would prove
    // little without it, since it is there to catch a remembered value that outlives the clearing.
    EXPECT_EQ(reopened.GetInt("Big"), 1LL << 40);  // read (and kept) before the clearing
    reopened.DeleteAll();
    EXPECT_FALSE(reopened.HasKey("LastTime"));
    EXPECT_EQ(reopened.GetInt("Big"), 0) << "what was read before a clearing is gone with it";
    reopened.SetInt("Big", 7);
    EXPECT_EQ(reopened.GetInt("Big"), 7);
}

TEST_F(StoreTest, EverythingWrittenBeforeAKillIsStillThere) {
    // The pipe tells the parent when the child has finished writing, so the kill does not depend
    // on a guess at the time needed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child < 0 && errno == ENOSYS) {
        ::close(ready[0]);
        ::close(ready[1]);
        GTEST_SKIP() << "no second process can run here (a browser's tab is one program); there a closed tab "
                        "leaves the copy ACopyOfAnOpenSaveTakenBetweenCommitsHoldsEveryCommit opens, and the "
                        "browser's check reloads the tab";
    }
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        KeyValueStore store(file);
        // There is no batch here, so each call is a commit of its own and must last without the
        // store being closed.
        for (int i = 0; i < 200; ++i) store.SetInt("Key" + std::to_string(i), i * 7);
        store.SetString("Last", "written before the kill");
        const char done = 'x';
        if (::write(ready[1], &done, 1) != 1) ::_exit(3);
        // The child must not leave this block, or the store's destructor would close the save
        // properly and the kill would test nothing. The loop is there because pause returns after
        // a handled signal.
        for (;;) ::pause();  // killed here, store still open
    }
    ::close(ready[1]);
    char got = 0;
    // Waits for the child's byte. If the child died early the pipe would end, read would return 0
    // and the test would stop here.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    // SIGKILL cannot be caught, so no destructor or handler of the child gets to run.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The killed game's lock file is still there, and does not hold the next start back.
    EXPECT_TRUE(fs::exists(dir / "save.db.lock"));
    KeyValueStore store(file);
    // Being killed is not damage: the save is used where it is and not replaced by a fresh one.
    EXPECT_TRUE(store.MovedAside().empty());
    for (int i = 0; i < 200; ++i) EXPECT_EQ(store.GetInt("Key" + std::to_string(i)), i * 7) << i;
    EXPECT_EQ(store.GetString("Last"), "written before the kill");
}

// The files of a save still open, copied between two commits, are a whole save: what a browser
// keeps of its tab (a copy of the folder after each commit) when the tab is closed or reloaded.
TEST_F(StoreTest, ACopyOfAnOpenSaveTakenBetweenCommitsHoldsEveryCommit) {
    const fs::path copy = dir / "copy";
    KeyValueStore store(file);
    for (int i = 0; i < 200; ++i) store.SetInt("Key" + std::to_string(i), i * 7);
    {
        // Ends with the block, so both changes are committed before the files are copied.
        auto batch = store.Batch();
        store.SetString("Last", "written before the copy");
        store.SetInt("Coin", 40);
    }
    fs::create_directory(copy);
    // The copy folder lies inside the folder being listed, and the check for regular files passes
    // over it.
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), copy / entry.path().filename());
    // Without this the test could pass on the main file alone and would not show that the journal
    // is copied and read back.
    ASSERT_TRUE(fs::exists(copy / "save.db-wal")) << "the commits are still in the journal, as in a running game";
    store.SetInt("Coin", 41);  // after the copy: not in it

    // The first store is still open. The copy has a path of its own, so the two do not compete for
    // one save.
    KeyValueStore reopened(copy / "save.db");
    EXPECT_TRUE(reopened.MovedAside().empty());
    for (int i = 0; i < 200; ++i) EXPECT_EQ(reopened.GetInt("Key" + std::to_string(i)), i * 7) << i;
    EXPECT_EQ(reopened.GetString("Last"), "written before the copy");
    EXPECT_EQ(reopened.GetInt("Coin"), 40);
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Damage {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // path as an argument.
        void (*harm)(const fs::path& file);
    };
    const Damage damages[] = {
        {"not a database at all",
         [](const fs::path& save) {
             std::ofstream out(save, std::ios::binary);
             for (int i = 0; i < 100; ++i) out << "this is no save file at all, only text that a crash left behind\n";
         }},
        {"a save with a torn page",
         [](const fs::path& save) {
             {
                 KeyValueStore store(save);
                 // 300 texts of 40 characters come to 12,000 bytes before any overhead, so the
                 // save spans several pages and there is a second one to tear.
                 for (int i = 0; i < 300; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'x'));
             }
             // Opened for reading as well as writing, because opening for writing alone would
             // empty the file.
             std::fstream io(save, std::ios::binary | std::ios::in | std::ios::out);
             // The first 4096 bytes stay whole, so the file still starts like a proper database
             // and the damage lies further in.
             io.seekp(4096);  // the second page: the first table's
             io << std::string(4096, '\xA5');
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Reset();
        damage.harm(file);
        // Taken after the harm and before the store opens, to compare with the file that is moved
        // aside.
        const std::string damagedBytes = Bytes(file);
        engine::LogCapture log;
        KeyValueStore store(file);
        EXPECT_TRUE(log.Contains("damaged")) << log.Text();
        EXPECT_TRUE(log.Contains(file.string())) << log.Text();
        // An ASSERT, since the next line opens the path this returns.
        ASSERT_FALSE(store.MovedAside().empty());
        EXPECT_EQ(Bytes(store.MovedAside()), damagedBytes) << "the old file is kept as it was";
        EXPECT_EQ(store.GetInt("Coin"), 0);
        store.SetInt("Coin", 5);
        EXPECT_EQ(store.GetInt("Coin"), 5);
    }
}

TEST_F(StoreTest, ASaveLockedByAnotherProgramIsAClearErrorAndIsLeftAsItIs) {
    struct Lock {
        const char* name;
        // Run leaves its connection open, so whatever lock the last statement holds is kept until
        // the OtherProgram is destroyed.
        const char* take;  // what the other program runs and keeps holding
    };
    // A writer in the middle of its transaction, and one that keeps the file to itself even
    // for reading.
    for (const Lock& lock : {Lock{"a transaction in progress", "BEGIN EXCLUSIVE; UPDATE ints SET value = 7"},
                             Lock{"exclusive locking", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT"}}) {
        SCOPED_TRACE(lock.name);
        Reset();
        WriteSave();
        {
            OtherProgram other(file);
            other.Run(lock.take);
            // Taken after the other program has started, so what it wrote itself is not blamed on
            // the store.
            const auto before = Snapshot(dir);
            const Refusal refusal = TryOpening(file);
            ASSERT_TRUE(refusal) << "opened a save another program holds";
            EXPECT_NE(refusal->find(file.string()), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("locked"), std::string::npos) << *refusal;
            // A locked save must not be mistaken for a damaged one, or it would be moved aside
            // while another program is using it.
            EXPECT_EQ(refusal->find("damaged"), std::string::npos) << *refusal;
            EXPECT_EQ(Snapshot(dir), before);
            EXPECT_FALSE(AnythingMovedAside());
        }
        // Once the other program lets go, the save is there as it was.
        KeyValueStore store(file);
        // The other program's UPDATE to 7 was never committed and went with its connection, so the
        // old 100 is back.
        EXPECT_EQ(store.GetInt("Coin"), 100);
        EXPECT_EQ(store.GetString("Name"), "old");
    }
}

TEST_F(StoreTest, ASaveWithoutWritePermissionIsAClearErrorAndIsLeftAsItIs) {
    constexpr auto all = fs::perms::all;
    constexpr auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Without write permission no file can be made or removed in the folder. The execute bits
    // stay, because without them the files inside could not be reached at all.
    constexpr auto noWrite = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    struct Case {
        const char* name;
        bool save;  // a save is there already
        fs::perms folder, saveFile;
        const char* open;   // the save to open, in the folder
        const char* named;  // what the message names: these words, then a path in the folder
        // An empty path stands for the test folder itself, and the check below then leaves off the
        // separator.
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only save", true, all, readOnly, "save.db", "save file ", "save.db", "read-only"},
        {"a save that cannot be read", true, all, fs::perms::none, "save.db", "save file ", "save.db",
         "permission denied"},
        {"a save in a read-only folder", true, noWrite, all, "save.db", "its folder ", "", "read-only"},
        {"no save, and a folder that takes no new file", false, noWrite, all, "save.db", "its folder ", "",
         "permission denied"},
        {"a data folder that cannot be made", false, noWrite, all, "data/save.db", "data folder ", "data",
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        if (c.save) WriteSave();
        // Must come before the permissions are taken away, since an unreadable save would give no
        // bytes to compare.
        const auto before = Snapshot(dir);
        if (c.save) fs::permissions(file, c.saveFile);
        fs::permissions(dir, c.folder);
        std::string skipped;
        const Refusal refusal = TryOpeningAsPlainUser(dir / c.open, skipped);
        // Permissions are restored before anything is checked or skipped, so the second snapshot
        // can read the files and the folder can be removed.
        fs::permissions(dir, fs::perms::owner_all);
        if (c.save) fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        if (!skipped.empty()) GTEST_SKIP() << skipped;
        ASSERT_TRUE(refusal) << "opened a store without the permission to write it";
        const std::string named = c.named + (*c.path ? dir / c.path : dir).string();
        // Checks that the message blames the right thing. For a read-only folder that is the
        // folder and not the save, whose own permissions are in order.
        EXPECT_NE(refusal->find(named), std::string::npos) << "names " << named << ": " << *refusal;
        EXPECT_NE(refusal->find(c.reason), std::string::npos) << *refusal;
        EXPECT_EQ(refusal->find("damaged"), std::string::npos) << *refusal;
        EXPECT_EQ(Snapshot(dir), before) << "nothing was changed, made or moved aside";
    }
}

TEST_F(StoreTest, ADatabaseOfAnotherShapeIsAClearErrorWithSQLitesReason) {
    {
        OtherProgram other(file);
        // The table has a name the store uses but other columns. The file is therefore not refused
        // for foreign tables; it fails when SQLite looks for a column that is not there.
        other.Run("CREATE TABLE ints (name TEXT, amount INTEGER); INSERT INTO ints VALUES ('Coin', 3)");
    }
    const auto before = Snapshot(dir);
    const Refusal refusal = TryOpening(file);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find(file.string()), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find("no such column"), std::string::npos) << "SQLite's own reason: " << *refusal;
    EXPECT_EQ(Snapshot(dir), before) << "no table was added and the journal was not changed";
}

TEST_F(StoreTest, AFolderThatCannotHoldAStoreIsAClearError) {
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    // In the first case the folder of the save is an ordinary file. In the second a folder would
    // have to be made inside that file. Both messages must name the save's parent folder.
    for (const fs::path& save : {blocker / "save.db", blocker / "deeper" / "save.db"}) {
        const Refusal refusal = TryOpening(save);
        ASSERT_TRUE(refusal) << "opened a store inside a file";
        EXPECT_NE(refusal->find("data folder " + save.parent_path().string()), std::string::npos) << *refusal;
        EXPECT_EQ(refusal->find("damaged"), std::string::npos) << *refusal;
    }
    EXPECT_EQ(Bytes(blocker), "x");
}

TEST_F(StoreTest, ANewSaveOnAFullDiskIsAClearError) {
    // Declared before any store, so it is the default layer when they open and is still there when
    // they close.
    FaultyDisk disk;
    disk.Set(FaultyDisk::Fault::Full);
    const Refusal refusal = TryOpening(file);
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find(file.string()), std::string::npos) << *refusal;
    EXPECT_NE(refusal->find("the disk is full"), std::string::npos) << *refusal;
    EXPECT_FALSE(AnythingMovedAside());
    // What the failed start left behind is no obstacle once there is room.
    disk.Set(FaultyDisk::Fault::None);
    KeyValueStore store(file);
    EXPECT_TRUE(store.MovedAside().empty());
    store.SetInt("Coin", 1);
    EXPECT_EQ(store.GetInt("Coin"), 1);
}

TEST_F(StoreTest, AWriteThatFailsWhilePlayingIsKeptInMemoryAndWrittenLater) {
    enum class Cause { FullDisk, FailingDisk, Lock };
    struct Case {
        const char* name;
        Cause cause;
        const char* reason;  // what the log says
    };
    // Stays outside the loop, so each round's store is closed while the layer it was opened
    // through still exists.
    FaultyDisk disk;
    for (const Case& c : {Case{"a full disk", Cause::FullDisk, "the disk is full"},
                          Case{"a failing disk", Cause::FailingDisk, "the disk failed to read or write it"},
                          Case{"another program's lock", Cause::Lock, "another program holds it locked"}}) {
        SCOPED_TRACE(c.name);
        Reset();
        WriteSave();
        KeyValueStore store(file);
        // Commits may lie in the write-ahead journal and not yet in the main file, so "unchanged"
        // has to cover both.
        const std::string savedBefore = Bytes(file) + Bytes(dir / "save.db-wal");
        // Optional, so that the lock can be taken in one case only and given up halfway, while the
        // store stays open.
        std::optional<OtherProgram> other;
        if (c.cause == Cause::Lock) {
            other.emplace(file);
            other->Run("BEGIN EXCLUSIVE");
        }
        disk.Set(c.cause == Cause::FullDisk      ? FaultyDisk::Fault::Full
                 : c.cause == Cause::FailingDisk ? FaultyDisk::Fault::Failing
                                                 : FaultyDisk::Fault::None);
        {
            engine::LogCapture log;
            // The game goes on playing through a failed save, so a write must not throw. The
            // changes are kept in memory and reads answer from there.
            EXPECT_NO_THROW(store.SetInt("Coin", 250));
            EXPECT_NO_THROW(store.SetString("Name", "new"));
            EXPECT_NO_THROW(store.DeleteKey("Gone"));
            EXPECT_EQ(store.GetInt("Coin"), 250);
            EXPECT_EQ(store.GetString("Name"), "new");
            EXPECT_FALSE(store.HasKey("Gone"));
            // The file still holds 1 for Gone. The waiting deletion has to hide it, or the key
            // would seem to come back.
            EXPECT_EQ(store.GetInt("Gone", -1), -1);
            EXPECT_TRUE(store.HasUnsavedChanges());
            // Three changes fail for one cause but only one error is logged, so a full disk does
            // not fill the log during play.
            EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
            EXPECT_TRUE(log.Contains(file.string())) << log.Text();
            EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
            EXPECT_EQ(Bytes(file) + Bytes(dir / "save.db-wal"), savedBefore) << "nothing half-written";
        }
        // The trouble passes; the next save writes everything that waited.
        other.reset();
        disk.Set(FaultyDisk::Fault::None);
        {
            engine::LogCapture log;
            // A write of an unrelated key is enough to bring the two waiting values and the
            // waiting deletion into the file along with it.
            store.SetInt("Kills", 3);
            EXPECT_FALSE(store.HasUnsavedChanges());
            EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
            EXPECT_TRUE(log.Contains("written again")) << log.Text();
        }
        OtherProgram reader(file);  // a second connection sees only what is in the file
        EXPECT_EQ(reader.Int("Coin"), 250);
        EXPECT_EQ(reader.Text("Name"), "new");
        EXPECT_FALSE(reader.Int("Gone"));
        EXPECT_FALSE(reader.Text("Gone"));
        EXPECT_EQ(reader.Int("Kills"), 3);
    }
}

TEST_F(StoreTest, ClearingWhileWritesFailIsWhatTheGameSees) {
    FaultyDisk disk;
    WriteSave();
    KeyValueStore store(file);
    disk.Set(FaultyDisk::Fault::Full);
    // The clearing cannot reach the file, which still holds Coin 100 and Name "old". Reads must
    // treat every key there as gone instead of falling back to the file.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_EQ(store.GetInt("Gone", -1), -1);
    EXPECT_EQ(store.GetString("Name"), "");
    store.SetInt("Coin", 5);
    EXPECT_EQ(store.GetInt("Coin"), 5);
    EXPECT_TRUE(store.HasKey("Coin"));
    EXPECT_FALSE(store.HasKey("Name"));
    disk.Set(FaultyDisk::Fault::None);
    // When the waiting work is written, the clearing has to come before the Coin set after it. In
    // the wrong order Coin 5 would be wiped out together with the old keys.
    store.SetInt("Kills", 1);
    OtherProgram reader(file);
    EXPECT_EQ(reader.Int("Coin"), 5);
    EXPECT_FALSE(reader.Text("Name"));
    EXPECT_FALSE(reader.Int("Gone"));
    EXPECT_EQ(reader.Int("Kills"), 1);
}

TEST_F(StoreTest, ChangesStillUnsavedAtCloseGetALastTry) {
    FaultyDisk disk;
    for (const bool roomAtClose : {true, false}) {
        SCOPED_TRACE(roomAtClose ? "room again at close" : "still full at close");
        Reset();
        WriteSave();
        // Lives outside the store's block so that it also catches what the destructor logs.
        engine::LogCapture log;
        {
            KeyValueStore store(file);
            disk.Set(FaultyDisk::Fault::Full);
            store.SetInt("Coin", 250);
            store.SetString("Name", "new");
            // Nothing is written between this and the end of the block, so only the closing store
            // can still save the changes.
            if (roomAtClose) disk.Set(FaultyDisk::Fault::None);
        }
        disk.Set(FaultyDisk::Fault::None);
        KeyValueStore reopened(file);
        // With room again the last try brings 250 and "new" into the file. With the disk still
        // full the file keeps 100 and "old".
        EXPECT_EQ(reopened.GetInt("Coin"), roomAtClose ? 250 : 100);
        EXPECT_EQ(reopened.GetString("Name"), roomAtClose ? "new" : "old");
        if (!roomAtClose) {
            EXPECT_EQ(log.ErrorCount(), 2) << "the failure while playing, and the loss at close: " << log.Text();
            EXPECT_TRUE(log.Contains("'Coin', 'Name' are lost")) << log.Text();
        } else {
            EXPECT_TRUE(log.Contains("written again")) << log.Text();
        }
    }
}

TEST_F(StoreTest, ABatchCommitsItsChangesTogetherWhenTheOutermostOneCloses) {
    // Static so that the hook can count without capturing anything. It is set to 0 again below
    // because a static keeps its value when tests are repeated in one process.
    static int commits = 0;
    commits = 0;
    // The hook is set on the class and not on one store, so it must be taken off at the end or it
    // would go on counting for other tests.
    KeyValueStore::SetCommitHook([](const fs::path&) { ++commits; });
    {
        KeyValueStore store(file);
        OtherProgram reader(file);
        // Opening a new save may commit on its own account, so the counts below are taken from
        // here and not from zero.
        const int opened = commits;
        {
            auto batch = store.Batch();
            store.SetInt("Coin", 40);
            {
                // Closing this inner batch commits nothing. The count is still the same
                // afterwards, and the outer batch writes all the changes when it closes.
                auto inner = store.Batch();  // joins the outer one
                store.SetInt("WeaponLevel203", 2);
                store.SetString("DailyMissionIDs", "1,4,5");
            }
            store.DeleteKey("Gone");
            EXPECT_EQ(store.GetInt("Coin"), 40) << "the game reads its changes at once";
            EXPECT_EQ(store.GetString("DailyMissionIDs"), "1,4,5");
            // The reader is a separate connection, so it sees committed data only, while the store
            // answers from its own memory.
            EXPECT_FALSE(reader.Int("Coin")) << "nothing reaches the file before the batch closes";
            EXPECT_FALSE(reader.Int("WeaponLevel203"));
            EXPECT_EQ(commits, opened);
        }
        EXPECT_EQ(commits, opened + 1) << "one commit for the whole batch";
        EXPECT_EQ(reader.Int("Coin"), 40);
        EXPECT_EQ(reader.Int("WeaponLevel203"), 2);
        EXPECT_EQ(reader.Text("DailyMissionIDs"), "1,4,5");
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetInt("Coin", 41);  // outside a batch, a write is its own commit again
        EXPECT_EQ(commits, opened + 2);
        EXPECT_EQ(reader.Int("Coin"), 41);
    }
    KeyValueStore::SetCommitHook(nullptr);
}

// A value the file already holds is not written again; one that only waits in memory, or a
// key read as missing and set to 0, still is.
TEST_F(StoreTest, AnUnchangedValueIsNotCommittedAgainButAWaitingOneIs) {
    static int commits = 0;
    commits = 0;
    KeyValueStore::SetCommitHook([](const fs::path&) { ++commits; });
    FaultyDisk disk;
    WriteSave();
    {
        KeyValueStore store(file);
        int before = commits;
        // Reading first lets the store know what the file holds, and setting the same 100 then
        // needs no commit.
        EXPECT_EQ(store.GetInt("Coin"), 100);
        store.SetInt("Coin", 100);
        store.SetInt("Coin", 100);
        EXPECT_EQ(commits, before) << "the file holds 100 already";
        // GetInt would answer 0 for this key either way, but HasKey and a fallback can tell the
        // difference, so the 0 has to be written.
        store.SetInt("Missing", 0);
        EXPECT_EQ(commits, before + 1) << "a missing key reads 0 but is not in the file";
        EXPECT_EQ(OtherProgram(file).Int("Missing"), 0);
        store.SetInt("Missing", 0);
        EXPECT_EQ(commits, before + 1);

        disk.Set(FaultyDisk::Fault::Full);
        {
            engine::LogCapture log;
            store.SetInt("Coin", 120);  // fails: waits in memory
        }
        disk.Set(FaultyDisk::Fault::None);
        // Counted afresh, so that whatever the failed write did has no part in the next check.
        before = commits;
        // Whether a write can be skipped depends on what the file holds, not on what memory holds.
        // The file still has 100 here, so 120 must be written even though GetInt would already
        // return it.
        store.SetInt("Coin", 120);
        EXPECT_EQ(commits, before + 1) << "the same value, but only in memory so far";
        EXPECT_FALSE(store.HasUnsavedChanges());
        // Deleting has to make the store forget that the file held 120, or the next line would be
        // skipped as unchanged and the key would stay lost.
        store.DeleteKey("Coin");
        store.SetInt("Coin", 120);
        EXPECT_EQ(OtherProgram(file).Int("Coin"), 120) << "a deleted key is written again";
    }
    KeyValueStore::SetCommitHook(nullptr);
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Coin"), 120);
}

TEST_F(StoreTest, ABatchThatCannotBeWrittenLeavesTheFileAsItWasAndWaitsInMemory) {
    FaultyDisk disk;
    WriteSave();
    KeyValueStore store(file);
    const std::string before = Bytes(file) + Bytes(dir / "save.db-wal");
    {
        engine::LogCapture log;
        {
            auto batch = store.Batch();
            store.SetInt("Coin", 20);
            store.SetInt("WeaponLevel203", 2);
            // Both changes were accepted while the disk was well. The fault first matters when the
            // batch closes at the end of this block and tries to commit.
            disk.Set(FaultyDisk::Fault::Full);
        }
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains("the disk is full")) << log.Text();
    }
    // The batch is all or nothing: a file with only the coins spent, or only the weapon raised,
    // must not come about.
    EXPECT_EQ(Bytes(file) + Bytes(dir / "save.db-wal"), before) << "neither change reached the file";
    EXPECT_EQ(store.GetInt("Coin"), 20);
    EXPECT_TRUE(store.HasUnsavedChanges());
    disk.Set(FaultyDisk::Fault::None);
    store.SetInt("Kills", 1);  // the next write takes both with it
    OtherProgram reader(file);
    EXPECT_EQ(reader.Int("Coin"), 20);
    EXPECT_EQ(reader.Int("WeaponLevel203"), 2);
}

TEST_F(StoreTest, OneGamePerSave) {
    // The test opens both stores in one process, so it depends on locks that hold between two
    // openings there.
    if (!FileLocksHold(dir))
        GTEST_SKIP() << "file locks do nothing on this file system (a browser's); there the page's own lock keeps a "
                        "second tab off the save, and the browser's check opens one";
    KeyValueStore first(file);
    first.SetInt("Coin", 300);
    const Refusal refusal = TryOpening(file);
    ASSERT_TRUE(refusal) << "a second store opened a save that is in use";
    // Compared whole, so the player is told of the other game and does not get a general message
    // about a locked database.
    EXPECT_EQ(*refusal, "another game is using " + file.string());
    // The first plays on undisturbed.
    first.SetInt("Coin", 310);
    EXPECT_EQ(OtherProgram(file).Int("Coin"), 310);
}

TEST_F(StoreTest, ASaveIsMarkedAsOursAndAnotherProgramsDatabaseIsRefusedUntouched) {
    // Reads the two marks straight from the file, through a read-only connection so that looking
    // does not change them. A value that cannot be read stays -1.
    auto header = [](const fs::path& save) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        long long id = -1, version = -1;
        for (auto [sql, out] : {std::pair{"PRAGMA application_id", &id}, std::pair{"PRAGMA user_version", &version}}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            if (sqlite3_step(statement) == SQLITE_ROW) *out = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return std::pair{id, version};
    };
    const std::pair<long long, long long> ours{KeyValueStore::ApplicationId, KeyValueStore::SchemaVersion};

    // A new save is stamped.
    { KeyValueStore store(file); }
    EXPECT_EQ(header(file), ours);

    // A save of an earlier version of the game (our two tables, no mark) is adopted and stamped.
    Reset();
    {
        OtherProgram old(file);
        old.Run("CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                "CREATE TABLE texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                "INSERT INTO ints VALUES ('Coin', 1240)");
    }
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("Coin"), 1240);
    }
    EXPECT_EQ(header(file), ours);

    // A save of a newer version opens, and keeps what this version does not know.
    Reset();
    {
        KeyValueStore store(file);
        store.SetInt("Coin", 7);
    }
    {
        OtherProgram newer(file);
        // Raises the schema mark to 9 and adds keys the store has not seen, as a later game would.
        // The application id stays as the store set it.
        newer.Run("PRAGMA user_version = 9; INSERT INTO ints VALUES ('SeasonPass', 3); "
                  "INSERT INTO texts VALUES ('Outfit', 'red')");
    }
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("Coin"), 7);
        // A write must not disturb the unknown keys or lower the mark, so one is made before the
        // file is looked at again.
        store.SetInt("Coin", 8);
    }
    {
        OtherProgram reader(file);
        EXPECT_EQ(reader.Int("SeasonPass"), 3);
        EXPECT_EQ(reader.Text("Outfit"), "red");
    }
    EXPECT_EQ(header(file).second, 9) << "the newer version's schema mark stays";

    // Databases of other programs: refused, and left byte for byte as they were.
    struct Foreign {
        const char* name;
        const char* make;
        const char* says;
    };
    // Three reasons to refuse: only unknown tables, an unknown table beside a known one, and a
    // foreign application id on a table that is otherwise exactly right. The last shows that the
    // mark outweighs the shape.
    for (const Foreign& f :
         {Foreign{"tables of its own", "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'hi')",
                  "its tables: notes"},
          Foreign{"our table names beside its own",
                  "CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); CREATE TABLE people (name TEXT)",
                  "its tables: ints, people"},
          Foreign{"another program's mark",
                  "PRAGMA application_id = 1234; CREATE TABLE ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                  "application id is 1234"}}) {
        SCOPED_TRACE(f.name);
        Reset();
        { OtherProgram(file).Run(f.make); }
        // The other program's connection closed at the end of the line above, so these are its
        // finished files.
        const auto before = Snapshot(dir);
        const Refusal refusal = TryOpening(file);
        ASSERT_TRUE(refusal) << "opened another program's database";
        EXPECT_NE(refusal->find("save file " + file.string() + " cannot be opened"), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find("not a save of this game"), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find(f.says), std::string::npos) << *refusal;
        EXPECT_EQ(Snapshot(dir), before) << "nothing was changed, made or moved aside";
    }
}
