// engine/store/kv_store.h — the persistent key-value store: integers and texts by key, on
// SQLite. A missing key reads 0 or "". Every write is its own committed transaction in a
// write-ahead journal, so a killed process loses nothing it had written.
//
// A save file that cannot be opened or is damaged is moved aside (next to it, with
// ".damaged-<time>" added to its name) with a clear message, and a fresh store is started;
// nothing is silently overwritten.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyValueStore {
public:
    // Opens (or creates) the store file; throws StoreError when no store can be had there.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // The store of this process, when one is open.
    static KeyValueStore* Current() { return current; }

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

private:
    void Open();
    void Close();
    bool TryOpen(std::string& problem);
    void MoveAside(const std::string& problem);
    sqlite3_stmt* Prepare(const char* sql);
    void Step(sqlite3_stmt* statement, std::string_view what);

    std::filesystem::path file;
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
    KeyValueStore* previous = nullptr;
    static inline KeyValueStore* current = nullptr;
};

}  // namespace engine
