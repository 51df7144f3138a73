// engine/store/kv_store.h — the persistent key-value store: integers and texts by key, on
// SQLite. A missing key reads 0 or "". Every write is its own committed transaction in a
// write-ahead journal, so a killed process loses nothing it had written (an integer the file
// already holds, with nothing waiting to be written, is not written again). Changes that belong
// together (a purchase: the coins and the new level) are made inside one Batch() and commit
// together, so no kill can leave half of them.
//
// One game per save: the store holds an exclusive lock on a file beside the save ("save.db.lock")
// for as long as it is open. A second store on the same save is a StoreError ("another game is
// using …"); the lock goes with the process that held it, so a killed game never blocks the next.
//
// Our file, and only ours: a save carries the game's application id and its schema version in
// SQLite's header. A database without them that holds exactly our two tables (a save of an
// earlier version of the game) is adopted and stamped; any other database is refused untouched.
// A save of a newer version (a higher schema version) opens, and the keys it holds that this
// version does not know are kept.
//
// Opening: only a file that SQLite finds is not a database, or is corrupt, is moved aside
// (next to it, with ".damaged-<time>" added to its name) and a fresh store is started, with a
// message in the log. A save that cannot be used now — locked by another program past a busy
// wait, read-only, in a folder without write permission (or one that cannot be made), a new
// save with no room on the disk, or a database whose tables have another shape — is a
// StoreError naming the file (or folder) and the reason, and the file is left as it was.
//
// Playing: a write that fails (full disk, I/O error, a lock held too long, read-only) never
// throws. The value is kept in memory, where every read sees it, the failure is logged once,
// and every later write first tries again to write all values still waiting; when that works,
// the log says so. Values still waiting when the store closes get a last try, and are named
// in the log if even that fails.
#pragma once

#include <filesystem>
#include <functional>  // std::less<> for lookups by string_view
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    // "DERD" in SQLite's header: the mark of a Dead End Road save.
    static constexpr int ApplicationId = 0x44455244;
    // The layout of keys this version writes; a save with a higher one comes from a newer game.
    static constexpr int SchemaVersion = 1;

    // Opens (or creates) the store file; throws StoreError when no store can be had there.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // What a second game on a save in use is told (the StoreError's message); a browser's second
    // tab is told the same.
    static std::string InUse(const std::filesystem::path& file) { return "another game is using " + file.string(); }

    // The store of this process, when one is open.
    static KeyValueStore* Current() { return current; }

    // While a batch lives, changes are kept in memory (every read sees them at once) and are
    // written together, in one transaction, when the outermost batch closes; a batch opened
    // inside another joins it. A batch that closes while an exception unwinds writes what was
    // changed all the same: the game's state in memory already holds it. A failed write is kept
    // in memory and logged, as any failed write.
    class [[nodiscard]] WriteBatch {
    public:
        explicit WriteBatch(KeyValueStore& store) : store(&store) { ++store.batchDepth; }
        ~WriteBatch() {
            if (store) store->EndBatch();
        }
        WriteBatch(WriteBatch&& other) noexcept : store(std::exchange(other.store, nullptr)) {}
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;
        WriteBatch& operator=(WriteBatch&&) = delete;

    private:
        KeyValueStore* store;
    };
    WriteBatch Batch() { return WriteBatch(*this); }

    // Called after every transaction the store commits (the opening's, each write, each batch),
    // with the save's path. Tests use it to stop a process at a chosen commit; in a browser the web
    // host copies the save to the browser's storage from it (engine/host/web_save.h).
    using CommitHook = void (*)(const std::filesystem::path& file);
    static void SetCommitHook(CommitHook hook) { commitHook = hook; }

    long long GetInt(std::string_view key, long long fallback = 0) const;
    void SetInt(std::string_view key, long long value);
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file; }
    // Where a damaged file was moved to on opening; empty when it opened cleanly.
    const std::filesystem::path& MovedAside() const { return movedAside; }
    // True while some change the game made is only in memory, because writing it failed.
    bool HasUnsavedChanges() const { return waitingClear || !waitingInts.empty() || !waitingTexts.empty(); }

private:
    enum class Opening { Opened, Damaged, Refused };
    // A key's value waiting to be written; nullopt when the key waits to be deleted.
    template <typename T>
    using Waiting = std::map<std::string, std::optional<T>, std::less<>>;

    void Open();
    // Takes the save's lock file, or throws StoreError when another game holds it.
    void Lock();
    void Unlock();
    void Close();
    void EndBatch();
    void Committed() const {
        if (commitHook) commitHook(file);
    }
    // Closes a connection that is not to be used, leaving its journal as it found it.
    void Abandon();
    Opening TryOpen(std::string& problem);
    void MoveAside(const std::string& problem);
    // Writes every waiting change in one transaction; logs the first failure and the recovery.
    void WriteWaiting();
    // Logs the first failure of a run of them and shortens the busy wait.
    void WriteFailed(const std::string& problem);
    bool TryWriteWaiting(std::string& problem);
    std::string WaitingKeys() const;
    // Runs a prepared lookup of the key; true when it found a row (the caller reads it and
    // resets the statement). A failed read is logged once and reads as a missing key.
    bool Found(sqlite3_stmt* statement, std::string_view key) const;

    std::filesystem::path file;
    std::filesystem::path lockFile;
    std::filesystem::path movedAside;
    sqlite3* db = nullptr;
    sqlite3_stmt* getInt = nullptr;
    sqlite3_stmt* setInt = nullptr;
    sqlite3_stmt* getText = nullptr;
    sqlite3_stmt* setText = nullptr;
    sqlite3_stmt* hasInt = nullptr;
    sqlite3_stmt* hasText = nullptr;
    sqlite3_stmt* deleteInt = nullptr;
    sqlite3_stmt* deleteText = nullptr;
    sqlite3_stmt* clearInts = nullptr;
    sqlite3_stmt* clearTexts = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    Waiting<long long> waitingInts;
    Waiting<std::string> waitingTexts;
    // Integers as last read or written (nullopt: known missing): the battle asks for a gun's
    // level every aim, and the file is this store's alone while it is open. Hashed, the key
    // read once, rather than compared along a tree's path at every aim.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    mutable std::unordered_map<std::string, std::optional<long long>, KeyHash, std::equal_to<>> knownInts;
    bool waitingClear = false;  // everything in the file waits to be deleted (DeleteAll)
    int batchDepth = 0;         // open batches; writes wait while there is one
    int lockFd = -1;            // the lock file, held while the store is open
    bool writesFailing = false;
    mutable bool readsFailing = false;
    KeyValueStore* previous = nullptr;
    static inline KeyValueStore* current = nullptr;
    static inline CommitHook commitHook = nullptr;
};

}  // namespace engine
