#include "platform/prefs/sqlite_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/storage_location.h"

namespace vt {

namespace {

constexpr int kSchemaVersion = 1;
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// A one-shot statement that finalizes itself.
struct Query {
    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
    Query(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Query() { sqlite3_finalize(stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return rc = (rc == SQLITE_OK || rc == SQLITE_ROW) ? sqlite3_step(stmt) : rc; }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }
};

// SQLite binds a null pointer as SQL NULL, so empty text needs a real pointer.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

bool isDamage(int code) {
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:  // an existing path we cannot open as a file
    case SQLITE_AUTH:
    case SQLITE_EMPTY:
        return true;
    default:
        return false;
    }
}

// Up to `size` bytes from the start of the file; -1 with `error` set when it cannot be read.
long readHead(const std::filesystem::path& path, char* buffer, long size, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return error = std::strerror(errno), -1;
    long got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, static_cast<std::size_t>(size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            got = -1;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    return got;
}

// A name SQLite cannot take for a URI or for ":memory:" (this build reads "file:" names as URIs
// even without SQLITE_OPEN_URI): relative names get a leading "./".
std::string plainName(const std::filesystem::path& path) {
    return path.is_absolute() ? path.string() : "./" + path.string();
}

// The same file as a URI that tells SQLite nothing else will change it, so it reads a WAL file
// without creating -shm beside it (which a read-only folder refuses).
std::string immutableUri(const std::filesystem::path& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    std::string uri = "file:";
    for (const unsigned char c : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

bool nonEmptyFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

// What a reader leaves beside a WAL file: SQLite makes -wal and -shm and, not writing, cannot
// remove them. An empty -wal that was not there before holds nothing anybody wrote, so both go.
class ReaderTraces {
public:
    explicit ReaderTraces(const std::filesystem::path& path)
        : wal_(std::filesystem::path(path) += "-wal"), shm_(std::filesystem::path(path) += "-shm") {
        std::error_code ec;
        hadWal_ = std::filesystem::exists(std::filesystem::symlink_status(wal_, ec));
        hadShm_ = std::filesystem::exists(std::filesystem::symlink_status(shm_, ec));
    }
    void tidy() const {
        std::error_code ec;
        if (hadWal_ || !std::filesystem::is_regular_file(wal_, ec) || std::filesystem::file_size(wal_, ec) != 0) return;
        std::filesystem::remove(wal_, ec);
        if (!hadShm_) std::filesystem::remove(shm_, ec);
    }

private:
    std::filesystem::path wal_, shm_;
    bool hadWal_ = false, hadShm_ = false;
};

// Why nothing may be written to the file; empty when it may.
std::string writeRefusal(const std::filesystem::path& path) {
    if (folderIsReadOnly(path)) return "its folder is read-only";
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return "it is read-only";
    return {};
}

}  // namespace

bool folderIsReadOnly(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

namespace {

}  // namespace

SqliteFile::Outcome SqliteFile::failure(int code, std::string_view step) const {
    std::string reason(step);
    reason += ": ";
    reason += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return {isDamage(code) ? Status::Damaged : Status::Unavailable, reason, code};
}

SqliteFile::Outcome SqliteFile::connect(const std::filesystem::path& path, int flags, bool existed) {
    close();
    const int rc = sqlite3_open_v2(plainName(path).c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        Outcome out = failure(rc, "open");
        if (!existed) out.status = Status::Unavailable;
        close();
        return out;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(db_, 1000);
    return {Status::Ready, {}};
}

SqliteFile::Outcome SqliteFile::inspect(const std::filesystem::path& path, bool& isNew) {
    isNew = true;
    if (std::string why = notARegularFile(path); !why.empty()) return {Status::Unreadable, why};
    // Read by hand, so a file that is no database goes aside before SQLite touches it or the
    // companions beside it. One the player may not read is a matter of permissions, not damage.
    char header[16] = {};
    std::string readError;
    const long got = readHead(path, header, sizeof header, readError);
    if (got < 0) return {Status::Unreadable, "cannot be read: " + readError};
    if (got == 0) return {Status::Ready, {}};
    if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0) return {Status::Damaged, "not a database"};

    Outcome out = connect(path, SQLITE_OPEN_READONLY, true);
    if (out.status != Status::Ready) return out;
    out = examine(isNew);
    // A WAL file in a folder we may not write: SQLite cannot make its -shm there. With no log
    // waiting to be recovered, the file alone holds everything and can be read as it stands.
    const bool logWaiting = nonEmptyFile(std::filesystem::path(path) += "-wal");
    if ((out.code & 0xFF) == SQLITE_READONLY && !logWaiting && folderIsReadOnly(path)) {
        close();
        if (sqlite3_open_v2(immutableUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            Outcome failed = failure(sqlite3_errcode(db_), "open");
            close();
            return failed;
        }
        sqlite3_extended_result_codes(db_, 1);
        out = examine(isNew);
    }
    return out;
}

SqliteFile::Outcome SqliteFile::read(const std::filesystem::path& path, PreferenceMap& values) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {Status::Ready, {}};
    const ReaderTraces traces(path);
    bool isNew = true;
    Outcome out = inspect(path, isNew);
    if ((out.code & 0xFF) == SQLITE_READONLY)
        out = {Status::Unavailable, "it needs recovering by a writer first (" + out.reason + ")", out.code};
    if (out.status == Status::Ready && !isNew) out = load(values);
    close();
    traces.tidy();
    return out;
}

// quick_check and the layout, on whatever connection is open.
SqliteFile::Outcome SqliteFile::examine(bool& isNew) {
    isNew = true;
    {
        Query check(db_, "PRAGMA quick_check");
        std::vector<std::string> rows;
        while (check.step() == SQLITE_ROW) rows.push_back(check.text(0));
        if (check.rc != SQLITE_DONE) return failure(check.rc, "quick_check");
        if (rows.size() != 1 || rows[0] != "ok")
            return {Status::Damaged, "quick_check: " + (rows.empty() ? std::string("no answer") : rows[0])};
    }
    Query tables(db_, "SELECT count(*) FROM sqlite_schema");
    if (tables.step() != SQLITE_ROW) return failure(tables.rc, "layout");
    Query version(db_, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW) return failure(version.rc, "layout");
    const auto tableCount = sqlite3_column_int64(tables.stmt, 0);
    const auto userVersion = sqlite3_column_int64(version.stmt, 0);
    // No tables and no version: a file whose creation was cut short, as good as new.
    if (tableCount == 0 && userVersion == 0) return {Status::Ready, {}};
    isNew = false;
    if (userVersion != kSchemaVersion)
        return {Status::Damaged, "unexpected layout (user_version " + std::to_string(userVersion) + ")"};
    Query columns(db_, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid");
    std::string names;
    while (columns.step() == SQLITE_ROW) names += columns.text(0) + ",";
    if (columns.rc != SQLITE_DONE) return failure(columns.rc, "layout");
    if (names != "key,kind,value,") return {Status::Damaged, "unexpected layout (no preferences table of ours)"};
    return {Status::Ready, {}};
}

SqliteFile::Outcome SqliteFile::open(const std::filesystem::path& path, PreferenceMap& values) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    bool isNew = true;
    bool examineForWriting = false;
    if (existed) {
        const ReaderTraces traces(path);
        Outcome inspected = inspect(path, isNew);
        // A file that cannot be written (read-only, or in a folder where no -wal, -shm or
        // journal can be made) is read on the checking connection; changes stay in memory.
        if (const std::string refusal = writeRefusal(path); inspected.status == Status::Ready && !refusal.empty()) {
            if (!isNew) inspected = load(values);
            close();
            traces.tidy();
            if (inspected.status != Status::Ready) return inspected;
            return {Status::ReadOnly, refusal};
        }
        close();
        // A hot journal or an unindexed WAL (a writer killed mid-transaction) needs a writer to
        // recover it first; that is SQLite's own repair, so the check moves to that connection.
        examineForWriting = (inspected.code & 0xFF) == SQLITE_READONLY;
        if (inspected.status != Status::Ready && !examineForWriting) return inspected;
    }

    Outcome out = connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, existed);
    if (out.status != Status::Ready) return out;
    if (examineForWriting)
        if (Outcome examined = examine(isNew); examined.status != Status::Ready) return examined;
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly) {
        Query mode(db_, "PRAGMA journal_mode=WAL");
        if (mode.step() != SQLITE_ROW) return failure(mode.rc, "journal mode");
        if (mode.text(0) != "wal") logWarning("preferences: ", path.string(), " stays in journal mode ", mode.text(0));
    }
    if (int r = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); r != SQLITE_OK)
        return failure(r, "synchronous mode");
    if (isNew && !readOnly)
        if (Outcome created = createSchema(); created.status != Status::Ready) return created;
    if (!isNew)
        if (Outcome loaded = load(values); loaded.status != Status::Ready) return loaded;
    if (readOnly) return {Status::ReadOnly, "it is read-only"};
    return prepareStatements();
}

SqliteFile::Outcome SqliteFile::createSchema() {
    // The table and the version stamp land in one transaction: either both exist or neither.
    const char* create =
        "BEGIN; CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID; PRAGMA user_version = 1; COMMIT;";
    if (int r = sqlite3_exec(db_, create, nullptr, nullptr, nullptr); r != SQLITE_OK) {
        Outcome out = failure(r, "create");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return out;
    }
    return {Status::Ready, {}};
}

SqliteFile::Outcome SqliteFile::prepareStatements() {
    const char* upsert =
        "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {upsert, &upsert_},
        {"DELETE FROM preferences WHERE key = ?1", &eraseOne_},
        {"DELETE FROM preferences", &eraseEvery_},
    };
    for (const auto& [sql, target] : statements)
        if (int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr); r != SQLITE_OK)
            return failure(r, "prepare");
    return {Status::Ready, {}};
}

SqliteFile::Outcome SqliteFile::load(PreferenceMap& values) {
    Query rows(db_, "SELECT key, kind, value FROM preferences");
    int skipped = 0;
    while (rows.step() == SQLITE_ROW) {
        std::string key = rows.text(0);
        const auto kind = sqlite3_column_int64(rows.stmt, 1);
        const int type = sqlite3_column_type(rows.stmt, 2);
        if (kind == KindInt && type == SQLITE_INTEGER) {
            const auto v = sqlite3_column_int64(rows.stmt, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                ++skipped;
                continue;
            }
            values.insert_or_assign(std::move(key), PreferenceValue(static_cast<int32_t>(v)));
        } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
            const float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                : static_cast<float>(sqlite3_column_double(rows.stmt, 2));
            values.insert_or_assign(std::move(key), PreferenceValue(v));
        } else if (kind == KindString && type == SQLITE_TEXT) {
            values.insert_or_assign(std::move(key), PreferenceValue(rows.text(2)));
        } else {
            ++skipped;
        }
    }
    if (rows.rc != SQLITE_DONE) return failure(rows.rc, "load");
    if (skipped > 0)
        logWarning("preferences: ignored ", skipped, " stored entr", skipped == 1 ? "y" : "ies",
                   " with an unknown type or a value out of range (left in the file)");
    return {Status::Ready, {}};
}

void SqliteFile::close() {
    for (sqlite3_stmt** s : {&upsert_, &eraseOne_, &eraseEvery_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteFile::run(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SqliteFile::write(std::string_view key, const PreferenceValue& value, std::string& error) {
    if (!upsert_) return error = "not open", false;
    bindText(upsert_, 1, key);
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 2, KindInt);
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(upsert_, 2, KindFloat);
        if (std::isnan(*f))
            sqlite3_bind_null(upsert_, 3);
        else
            sqlite3_bind_double(upsert_, 3, *f);
    } else {
        sqlite3_bind_int(upsert_, 2, KindString);
        bindText(upsert_, 3, std::get<std::string>(value));
    }
    return run(upsert_, error);
}

bool SqliteFile::erase(std::string_view key, std::string& error) {
    if (!eraseOne_) return error = "not open", false;
    bindText(eraseOne_, 1, key);
    return run(eraseOne_, error);
}

bool SqliteFile::eraseAll(std::string& error) {
    if (!eraseEvery_) return error = "not open", false;
    return run(eraseEvery_, error);
}

}  // namespace vt
