#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "engine/platform/log.h"

namespace engine {
namespace {

// Keys are texts; a key may hold an integer and a text side by side, as the two getters
// read separate values.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS ints (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS texts (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";

struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& path) : file(path), previous(current) {
    Open();
    current = this;
}

KeyValueStore::~KeyValueStore() {
    Close();
    if (current == this) current = previous;
}

void KeyValueStore::Open() {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string problem;
    if (TryOpen(problem)) return;
    // Damaged or unreadable: keep the old file for whoever wants to look at it.
    MoveAside(problem);
    if (!TryOpen(problem)) throw StoreError("save file " + file.string() + " cannot be created: " + problem);
}

bool KeyValueStore::TryOpen(std::string& problem) {
    Close();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : "out of memory";
        Close();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    auto exec = [&](const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
        problem = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        return false;
    };
    // quick_check reads every page: a file that is not a store, or is torn, fails here.
    sqlite3_stmt* check = nullptr;
    bool healthy = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK;
    if (healthy) {
        healthy = sqlite3_step(check) == SQLITE_ROW;
        if (healthy) {
            const unsigned char* verdict = sqlite3_column_text(check, 0);
            healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
            if (!healthy) problem = verdict ? reinterpret_cast<const char*>(verdict) : "damaged";
        } else {
            problem = sqlite3_errmsg(db);
        }
    } else {
        problem = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    if (!healthy || !exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") || !exec(schema)) {
        Close();
        return false;
    }
    getInt = Prepare("SELECT value FROM ints WHERE key = ?1");
    setInt = Prepare("INSERT INTO ints (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    getText = Prepare("SELECT value FROM texts WHERE key = ?1");
    setText = Prepare("INSERT INTO texts (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    hasInt = Prepare("SELECT 1 FROM ints WHERE key = ?1");
    hasText = Prepare("SELECT 1 FROM texts WHERE key = ?1");
    deleteInt = Prepare("DELETE FROM ints WHERE key = ?1");
    deleteText = Prepare("DELETE FROM texts WHERE key = ?1");
    if (!getInt || !setInt || !getText || !setText || !hasInt || !hasText || !deleteInt || !deleteText) {
        problem = std::string("the tables are not a store's: ") + sqlite3_errmsg(db);
        Close();
        return false;
    }
    return true;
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
    for (sqlite3_stmt** s : {&getInt, &setInt, &getText, &setText, &hasInt, &hasText, &deleteInt, &deleteText}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return nullptr;
    return statement;
}

void KeyValueStore::Step(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw StoreError("save file " + file.string() + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db));
}

long long KeyValueStore::GetInt(std::string_view key, long long fallback) const {
    Reset reset{getInt};
    Bind(getInt, 1, key);
    if (sqlite3_step(getInt) == SQLITE_ROW) return sqlite3_column_int64(getInt, 0);
    return fallback;
}

void KeyValueStore::SetInt(std::string_view key, long long value) {
    Reset reset{setInt};
    Bind(setInt, 1, key);
    sqlite3_bind_int64(setInt, 2, value);
    Step(setInt, "writing '" + std::string(key) + "'");
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    Reset reset{getText};
    Bind(getText, 1, key);
    if (sqlite3_step(getText) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getText, 0));
        const int size = sqlite3_column_bytes(getText, 0);
        return text ? std::string(text, static_cast<size_t>(size)) : std::string();
    }
    return std::string(fallback);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Reset reset{setText};
    Bind(setText, 1, key);
    Bind(setText, 2, value);
    Step(setText, "writing '" + std::string(key) + "'");
}

bool KeyValueStore::HasKey(std::string_view key) const {
    for (sqlite3_stmt* s : {hasInt, hasText}) {
        Reset reset{s};
        Bind(s, 1, key);
        if (sqlite3_step(s) == SQLITE_ROW) return true;
    }
    return false;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    for (sqlite3_stmt* s : {deleteInt, deleteText}) {
        Reset reset{s};
        Bind(s, 1, key);
        Step(s, "deleting '" + std::string(key) + "'");
    }
}

void KeyValueStore::DeleteAll() {
    char* error = nullptr;
    if (sqlite3_exec(db, "BEGIN; DELETE FROM ints; DELETE FROM texts; COMMIT;", nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw StoreError("save file " + file.string() + ": clearing failed: " + message);
    }
}

}  // namespace engine
