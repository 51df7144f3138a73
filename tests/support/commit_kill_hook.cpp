// Linked into a copy of the game used by the commit-boundary test: the process ends, as if
// killed, right after the save's Nth commit. The game itself never carries this.
//
//   DER_EXIT_AFTER_COMMIT=N     SIGKILL right after commit N (counted from 1, the opening's)
//   DER_COMMIT_SNAPSHOTS=FILE   after every commit, append the save's whole content to FILE:
//                               a line "commit N", then "i KEY VALUE" / "t KEY VALUE" per key
//   DER_COMMIT_COUNT=FILE       at a normal exit, write how many commits were made
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/store/kv_store.h"

namespace {

long long commits = 0;
long long exitAfter = 0;
const char* snapshots = nullptr;
const char* countFile = nullptr;

void AppendSnapshot(const std::filesystem::path& save) {
    std::ofstream out(snapshots, std::ios::app);
    out << "commit " << commits << "\n";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        for (const char* table : {"ints", "texts"}) {
            sqlite3_stmt* rows = nullptr;
            const std::string sql = std::string("SELECT key, value FROM ") + table + " ORDER BY key";
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) continue;
            while (sqlite3_step(rows) == SQLITE_ROW)
                out << table[0] << ' ' << sqlite3_column_text(rows, 0) << ' ' << sqlite3_column_text(rows, 1) << "\n";
            sqlite3_finalize(rows);
        }
    }
    sqlite3_close(db);
}

void AfterCommit(const std::filesystem::path& save) {
    ++commits;
    if (snapshots) AppendSnapshot(save);
    if (exitAfter > 0 && commits == exitAfter) ::kill(::getpid(), SIGKILL);
}

struct Install {
    Install() {
        if (const char* n = std::getenv("DER_EXIT_AFTER_COMMIT")) exitAfter = std::atoll(n);
        snapshots = std::getenv("DER_COMMIT_SNAPSHOTS");
        countFile = std::getenv("DER_COMMIT_COUNT");
        engine::KeyValueStore::SetCommitHook(&AfterCommit);
    }
    ~Install() {
        if (countFile) std::ofstream(countFile) << commits << "\n";
    }
} install;

}  // namespace
