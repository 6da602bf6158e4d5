#pragma once
// Internal to the preferences module: one SQLite connection to a preferences file, with the
// statements for writing kept prepared. Opening checks the file first without changing a byte
// of it (the header, then quick_check and the layout on a read-only connection), so a file found
// damaged can be moved aside exactly as it was; only then is it opened for writing and loaded.
//
// File layout: table preferences(key TEXT PRIMARY KEY, kind INTEGER, value), user_version 1.
// kind 0 = integer, 1 = float (REAL; NULL stands for NaN, which SQLite cannot store), 2 = text.
// WAL journal with synchronous FULL: a write is on disk when its statement finishes.
#include <filesystem>
#include <string>

#include "platform/prefs/preferences_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vt {

// True when files cannot be created or removed in the folder that holds `file`.
bool folderIsReadOnly(const std::filesystem::path& file);

class SqliteFile {
public:
    enum class Status {
        Ready,        // open for reading and writing
        ReadOnly,     // values loaded, but the file refuses writes
        Damaged,      // not a usable preferences file: move it aside
        Unavailable,  // could not be used for a reason outside the file (busy, I/O, no folder)
        Unreadable,   // not a regular file, or the player may not read it: never moved, never replaced
    };
    struct Outcome {
        Status status;
        std::string reason;
        int code = 0;  // SQLite's extended result code, when SQLite gave the reason
    };

    SqliteFile() = default;
    ~SqliteFile() { close(); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Opens (creating if missing) and loads the rows into `values`. Rows that make no sense
    // (unknown kind, value of the wrong type) are skipped with a warning and left in the file.
    Outcome open(const std::filesystem::path& path, PreferenceMap& values);
    void close();
    // Loads the rows without writing a byte: nothing is created, recovered or moved. A missing
    // file is Ready with no values.
    Outcome read(const std::filesystem::path& path, PreferenceMap& values);

    // Each is one statement, committed and synced before it returns. False with `error` set
    // when SQLite refused it.
    bool write(std::string_view key, const PreferenceValue& value, std::string& error);
    bool erase(std::string_view key, std::string& error);
    bool eraseAll(std::string& error);

private:
    Outcome inspect(const std::filesystem::path& path, bool& isNew);
    Outcome examine(bool& isNew);
    Outcome connect(const std::filesystem::path& path, int flags, bool existed);
    Outcome createSchema();
    Outcome prepareStatements();
    Outcome load(PreferenceMap& values);
    Outcome failure(int code, std::string_view step) const;
    bool run(sqlite3_stmt* statement, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* eraseOne_ = nullptr;
    sqlite3_stmt* eraseEvery_ = nullptr;
};

}  // namespace vt
