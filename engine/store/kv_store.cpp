#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace engine {
namespace {

// Keys are texts; a key may hold an integer and a text side by side, as the two getters
// read separate values.
constexpr const char* schema[] = {
    "CREATE TABLE IF NOT EXISTS ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
};

// How long a write waits for another program's lock. Once writes are failing, the retries
// wait only briefly, so that a lock held for long does not stall the game at every save.
constexpr int busyWaitMs = 2000;
constexpr int retryWaitMs = 100;

struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data at all, which SQLite would take for NULL.
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Runs a prepared statement to its end; SQLITE_OK or the (extended) error code.
int Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Prepares and runs one statement of our own text (no values are spliced into it).
int Run(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = Step(statement);
    sqlite3_finalize(statement);
    return rc;
}

// Runs a statement of our own text that answers one integer.
int RunForInt(sqlite3* db, const char* sql, long long& value) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(statement);
    return rc;
}

std::string FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

// Why SQLite failed, in words a player can act on, followed by SQLite's own message.
std::string Reason(sqlite3* db, int rc, const std::filesystem::path& file) {
    const std::string says = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int osError = db ? sqlite3_system_errno(db) : 0;
    std::error_code ec;
    const bool fileExists = std::filesystem::exists(file, ec);
    // When a new file cannot be made, SQLite's errno is that of its last try (opening for
    // reading only: "no such file"), so ask the folder itself.
    const int folderError = !fileExists && (rc & 0xff) == SQLITE_CANTOPEN &&
                                    ::access(FolderOf(file).c_str(), W_OK | X_OK) != 0
                                ? errno
                                : 0;
    std::string plain;
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: plain = "another program holds it locked"; break;
        case SQLITE_FULL: plain = "the disk is full"; break;
        case SQLITE_READONLY:
            // SQLite reports a folder it cannot make the journal in as a read-only database,
            // even when only reading.
            plain = rc == SQLITE_READONLY_DIRECTORY ? "its folder " + FolderOf(file) + " is read-only" : "it is read-only";
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH: plain = "permission denied"; break;
        case SQLITE_NOMEM: plain = "out of memory"; break;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            if (folderError != 0)
                plain = "its folder " + FolderOf(file) + " does not allow new files: " +
                        (folderError == EROFS ? "on a read-only file system" : "permission denied");
            else if (osError == EACCES || osError == EPERM)
                plain = "permission denied";
            else if (osError == EROFS)
                plain = "it is on a read-only file system";
            else if (osError == ENOSPC || osError == EDQUOT)
                plain = "the disk is full";
            else if ((rc & 0xff) == SQLITE_IOERR)
                plain = "the disk failed to read or write it";
            else if (osError != 0)
                plain = std::strerror(osError);
            break;
        default: break;
    }
    return plain.empty() ? says : plain + " (SQLite: " + says + ")";
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& path) : file(path), previous(current) {
    try {
        Open();
    } catch (...) {
        Unlock();
        throw;
    }
    current = this;
}

KeyValueStore::~KeyValueStore() {
    if (db && HasUnsavedChanges()) {
        // A last try, with the full wait, before the values held in memory are gone.
        sqlite3_busy_timeout(db, busyWaitMs);
        const std::string keys = WaitingKeys();
        std::string problem;
        if (TryWriteWaiting(problem))
            Log::Warning("save file " + file.string() + " is written again; the progress kept in memory is saved");
        else
            Log::Error("save file " + file.string() + " cannot be written: " + problem + "; the latest changes to " +
                       keys + " are lost");
    }
    Close();
    Unlock();
    if (current == this) current = previous;
}

void KeyValueStore::Lock() {
    lockFile = file;
    lockFile += ".lock";
    // The game that held the lock may remove its file just as this one opens it; then the lock
    // taken is on a file nobody else will find, and the named one is tried again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // A folder that takes no new file: SQLite says below why the save cannot be used there.
        if (fd < 0) return;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) throw StoreError(InUse(file));
            return;  // a file system without locks: SQLite's own locking still keeps the file whole
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lockFd = fd;
            return;
        }
        ::close(fd);
    }
}

void KeyValueStore::Unlock() {
    if (lockFd < 0) return;
    // Removed while still held, so that no other game can take the old file once it is let go.
    ::unlink(lockFile.c_str());
    ::close(lockFd);
    lockFd = -1;
}

void KeyValueStore::Open() {
    if (file.has_parent_path()) {
        const std::filesystem::path folder = file.parent_path();
        std::error_code ec;
        const auto status = std::filesystem::status(folder, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            throw StoreError("data folder " + folder.string() + " for save file " + file.string() +
                             " is a file, not a folder");
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw StoreError("data folder " + folder.string() + " cannot be made for save file " + file.string() +
                             ": " + ec.message());
    }
    Lock();
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::string problem;
    Opening opening = TryOpen(problem);
    if (opening == Opening::Opened) return;
    Abandon();
    if (opening == Opening::Refused)
        throw StoreError("save file " + file.string() + (existed ? " cannot be opened: " : " cannot be made: ") +
                         problem + (existed ? "; it was left as it is" : ""));
    // Damaged: keep the old file for whoever wants to look at it, and start afresh.
    MoveAside(problem);
    if (TryOpen(problem) != Opening::Opened) {
        Abandon();
        throw StoreError("save file " + file.string() + " was damaged and moved to " + movedAside.string() +
                         ", but a new one cannot be made: " + problem);
    }
}

KeyValueStore::Opening KeyValueStore::TryOpen(std::string& problem) {
    Close();
    // Only SQLite's own word that the file is not a database, or is corrupt, makes it damaged;
    // any other failure (a lock, permissions, a full disk) says nothing about the file.
    auto failed = [&](int rc) {
        const int code = rc & 0xff;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
            problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return Opening::Damaged;
        }
        problem = Reason(db, rc, file);
        return Opening::Refused;
    };
    const int opened =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (opened != SQLITE_OK) return failed(db ? sqlite3_extended_errcode(db) : opened);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyWaitMs);
    // A write-protected file opens read-only without a word. Stop before the first read, which
    // would leave journal files next to it.
    if (sqlite3_db_readonly(db, "main") == 1) {
        problem = "it is read-only (no permission to write it)";
        return Opening::Refused;
    }

    // quick_check reads every page: a file that is not a store, or is torn, fails here.
    {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check);
        if (rc != SQLITE_ROW) {
            const Opening result = failed(rc);
            sqlite3_finalize(check);
            return result;
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const bool healthy = verdict && std::string_view(verdict) == "ok";
        if (!healthy) problem = verdict ? verdict : "damaged";
        sqlite3_finalize(check);
        if (!healthy) return Opening::Damaged;
    }
    // In the write-ahead journal a commit is whole once it is written; NORMAL leaves the flush to
    // the disk to the checkpoints. A killed game still loses nothing, and the file stays whole
    // through a power cut (which may take back the last moments). The battle saves each kill's
    // mission progress, and a flush to the disk for every one of them stalls a frame on a phone.
    if (const int rc = Run(db, "PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return failed(rc);
    // The tables are made, and the statements checked against them, in one transaction that is
    // committed only when they fit: a database of another shape is left as it was. Taking the
    // write lock here also finds a save another program holds before the first save does.
    if (const int rc = Run(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return failed(rc);
    // Whose file it is: our mark, or (with no mark) nothing in it but a save's two tables.
    long long applicationId = 0;
    std::string tables;
    bool onlyOurTables = true;
    {
        int rc = RunForInt(db, "PRAGMA application_id", applicationId);
        sqlite3_stmt* list = nullptr;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &list,
                                    nullptr);
        while (rc == SQLITE_OK) {
            const int step = sqlite3_step(list);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                rc = step;
                break;
            }
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
            const std::string_view table = name ? name : "";
            if (table != "ints" && table != "texts") onlyOurTables = false;
            tables += (tables.empty() ? "" : ", ") + std::string(table);
        }
        sqlite3_finalize(list);
        if (rc != SQLITE_OK) return failed(rc);
    }
    if (applicationId != ApplicationId && applicationId != 0) {
        problem = "it is another program's database (its application id is " + std::to_string(applicationId) +
                  "), not a save of this game; it was not changed";
        return Opening::Refused;
    }
    if (applicationId == 0 && !onlyOurTables) {
        problem = "it is a database of another program (its tables: " + tables + "), not a save of this game; it "
                  "was not changed";
        return Opening::Refused;
    }
    for (const char* table : schema)
        if (const int rc = Run(db, table); rc != SQLITE_OK) return failed(rc);

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&getInt, "SELECT value FROM ints WHERE key = ?1"},
        {&setInt, "INSERT INTO ints (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&getText, "SELECT value FROM texts WHERE key = ?1"},
        {&setText, "INSERT INTO texts (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"},
        {&hasInt, "SELECT 1 FROM ints WHERE key = ?1"},
        {&hasText, "SELECT 1 FROM texts WHERE key = ?1"},
        {&deleteInt, "DELETE FROM ints WHERE key = ?1"},
        {&deleteText, "DELETE FROM texts WHERE key = ?1"},
        {&clearInts, "DELETE FROM ints"},
        {&clearTexts, "DELETE FROM texts"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v2(db, sql, -1, slot, nullptr) == SQLITE_OK) continue;
        const int rc = sqlite3_extended_errcode(db);
        if (failed(rc) == Opening::Damaged) return Opening::Damaged;
        // A database of some other program, or one whose tables were changed by hand.
        problem = std::string("its tables are not a save's (SQLite: ") + sqlite3_errmsg(db) + ")";
        return Opening::Refused;
    }
    // A new save, or one of an earlier version of the game, is marked as ours. A save from a newer
    // version keeps its own schema version.
    if (applicationId == 0) {
        const std::string stamp = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(SchemaVersion);
        if (const int rc = sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return failed(sqlite3_extended_errcode(db));
    }
    if (const int rc = Run(db, "COMMIT"); rc != SQLITE_OK) return failed(rc);
    Committed();
    // Only now, with the file known to be a save, may its journal change to write-ahead.
    {
        sqlite3_stmt* mode = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode);
        if (rc != SQLITE_ROW) {
            const Opening result = failed(rc);
            sqlite3_finalize(mode);
            return result;
        }
        const auto* now = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        const std::string journal = now ? now : "";
        sqlite3_finalize(mode);
        if (journal != "wal") {
            problem = "it cannot keep a write-ahead journal (the journal mode stays '" + journal + "')";
            return Opening::Refused;
        }
    }
    return Opening::Opened;
}

void KeyValueStore::MoveAside(const std::string& problem) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    std::filesystem::path target = file;
    target += ".damaged-" + std::to_string(stamp);
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = file;
        target += ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        throw StoreError("save file " + file.string() + " cannot be opened: " + problem);
    }
    std::filesystem::rename(file, target, ec);
    if (ec)
        throw StoreError("save file " + file.string() + " is damaged (" + problem + ") and cannot be moved aside: " +
                         ec.message());
    // The journal files belong to the damaged file; they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file;
        side += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::path sideTarget = target;
            sideTarget += suffix;
            std::filesystem::rename(side, sideTarget, ec);
        }
    }
    movedAside = target;
    Log::Error("save file " + file.string() + " is damaged (" + problem + "); it was moved to " + target.string() +
               " and a new save was started");
}

void KeyValueStore::Close() {
    for (sqlite3_stmt** s : {&getInt, &setInt, &getText, &setText, &hasInt, &hasText, &deleteInt, &deleteText,
                             &clearInts, &clearTexts, &begin, &commit, &rollback}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
}

void KeyValueStore::Abandon() {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
}

bool KeyValueStore::TryWriteWaiting(std::string& problem) {
    int rc = Step(begin);
    if (rc == SQLITE_OK && waitingClear) rc = Step(clearInts);
    if (rc == SQLITE_OK && waitingClear) rc = Step(clearTexts);
    for (const auto& [key, value] : waitingInts) {
        if (rc != SQLITE_OK) break;
        sqlite3_stmt* statement = value ? setInt : deleteInt;
        Bind(statement, 1, key);
        if (value) sqlite3_bind_int64(statement, 2, *value);
        rc = Step(statement);
    }
    for (const auto& [key, value] : waitingTexts) {
        if (rc != SQLITE_OK) break;
        sqlite3_stmt* statement = value ? setText : deleteText;
        Bind(statement, 1, key);
        if (value) Bind(statement, 2, *value);
        rc = Step(statement);
    }
    if (rc == SQLITE_OK) rc = Step(commit);
    if (rc != SQLITE_OK) {
        problem = Reason(db, rc, file);
        // SQLite may already have rolled back after a full disk or an I/O error.
        if (!sqlite3_get_autocommit(db)) Step(rollback);
        return false;
    }
    waitingInts.clear();
    waitingTexts.clear();
    waitingClear = false;
    Committed();
    return true;
}

void KeyValueStore::EndBatch() {
    if (--batchDepth == 0 && HasUnsavedChanges()) WriteWaiting();
}

void KeyValueStore::WriteWaiting() {
    if (batchDepth > 0) return;  // the outermost batch writes it all when it closes
    std::string problem;
    if (TryWriteWaiting(problem)) {
        if (writesFailing) {
            writesFailing = false;
            sqlite3_busy_timeout(db, busyWaitMs);
            Log::Warning("save file " + file.string() + " is written again; the progress kept in memory is saved");
        }
        return;
    }
    WriteFailed(problem);
}

void KeyValueStore::WriteFailed(const std::string& problem) {
    if (writesFailing) return;  // already said; the change waits with the others
    writesFailing = true;
    sqlite3_busy_timeout(db, retryWaitMs);
    Log::Error("save file " + file.string() + " cannot be written: " + problem +
               "; the game goes on with its progress in memory and saves it at the next save that works");
}

std::string KeyValueStore::WaitingKeys() const {
    std::set<std::string_view> keys;
    for (const auto& [key, value] : waitingInts) keys.insert(key);
    for (const auto& [key, value] : waitingTexts) keys.insert(key);
    std::string list = waitingClear ? "clearing the save" : "";
    constexpr size_t named = 8;
    size_t n = 0;
    for (std::string_view key : keys) {
        if (n++ == named) break;
        list += (list.empty() ? "'" : ", '") + std::string(key) + "'";
    }
    if (keys.size() > named) list += " and " + std::to_string(keys.size() - named) + " more";
    return list;
}

bool KeyValueStore::Found(sqlite3_stmt* statement, std::string_view key) const {
    Bind(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        readsFailing = false;
        return rc == SQLITE_ROW;
    }
    if (!readsFailing)
        Log::Error("save file " + file.string() + " cannot be read: " + Reason(db, rc, file) +
                   "; values read as missing until it can be read again");
    readsFailing = true;
    return false;
}

long long KeyValueStore::GetInt(std::string_view key, long long fallback) const {
    if (auto waiting = waitingInts.find(key); waiting != waitingInts.end()) return waiting->second.value_or(fallback);
    if (waitingClear) return fallback;
    if (auto known = knownInts.find(key); known != knownInts.end()) return known->second.value_or(fallback);
    Reset reset{getInt};
    std::optional<long long> value;
    if (Found(getInt, key)) value = sqlite3_column_int64(getInt, 0);
    // A failed read is not an answer: the next read asks the file again.
    if (!readsFailing) knownInts.insert_or_assign(std::string(key), value);
    return value.value_or(fallback);
}

void KeyValueStore::SetInt(std::string_view key, long long value) {
    const bool nothingWaits = !writesFailing && !waitingClear && waitingInts.empty() && waitingTexts.empty();
    if (auto known = knownInts.find(key); known != knownInts.end()) {
        // The file already holds this very value (nothing waits, so it is what the file has): the
        // save is as durable as a commit would make it. The screens save what they show again
        // and again (the equipped gun, the guide's mark at every win).
        if (known->second == value && nothingWaits) return;
        known->second = value;
    } else {
        knownInts.emplace(std::string(key), value);
    }
    // The usual case, nothing waiting: the one statement is its own transaction, and nothing is
    // made on the heap for it (the battle saves a mission's progress at every kill).
    if (batchDepth == 0 && nothingWaits) {
        sqlite3_bind_text(setInt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(setInt, 2, value);
        const int rc = Step(setInt);
        if (rc == SQLITE_OK) {
            Committed();
            return;
        }
        // It failed (after the busy wait, if locked): it waits in memory, as a failed write does.
        waitingInts.insert_or_assign(std::string(key), value);
        WriteFailed(Reason(db, rc, file));
        return;
    }
    waitingInts.insert_or_assign(std::string(key), value);
    WriteWaiting();
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    if (auto waiting = waitingTexts.find(key); waiting != waitingTexts.end())
        return waiting->second ? *waiting->second : std::string(fallback);
    if (waitingClear) return std::string(fallback);
    Reset reset{getText};
    if (!Found(getText, key)) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getText, 0));
    const int size = sqlite3_column_bytes(getText, 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    waitingTexts.insert_or_assign(std::string(key), std::string(value));
    WriteWaiting();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    auto has = [&](const auto& waiting, sqlite3_stmt* statement) {
        if (auto found = waiting.find(key); found != waiting.end()) return found->second.has_value();
        if (waitingClear) return false;
        Reset reset{statement};
        return Found(statement, key);
    };
    return has(waitingInts, hasInt) || has(waitingTexts, hasText);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    waitingInts.insert_or_assign(std::string(key), std::nullopt);
    knownInts.insert_or_assign(std::string(key), std::nullopt);
    waitingTexts.insert_or_assign(std::string(key), std::nullopt);
    WriteWaiting();
}

void KeyValueStore::DeleteAll() {
    knownInts.clear();
    waitingInts.clear();
    waitingTexts.clear();
    waitingClear = true;
    WriteWaiting();
}

}  // namespace engine
