/*
 * Keeps scores and achievement progress in SQLite through one connection that the constructor
 * settles on: the given file, a fresh file after a damaged one was moved aside, or memory. open()
 * connects, lets check() read the database and createSchema() make the tables, and leaves db_ null
 * unless all of that worked. The queries each prepare a Statement on that connection, bind it and
 * step it. With db_ null, writes return false and reads come back empty or 0.
 */
#include "platform/services/leaderboard_store.h"

#include <sqlite3.h>

#include <system_error>

#include "platform/core/log.h"

namespace vt {
namespace {

// One prepared statement for the length of a call.
class Statement {
public:
    // A null db or a failed prepare leaves stmt_ null. The operator bool reports that, and callers
    // test it before they bind.
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            logError("services: leaderboard query failed: ", sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive this
        // call.
        sqlite3_bind_text(stmt_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Statement& bind(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    logError("services: leaderboard store: ", error ? error : "unknown error");
    // SQLite allocated the message, so it has to be released by sqlite3_free, which also accepts
    // null.
    sqlite3_free(error);
    return false;
}

}  // namespace

// The path gets at most two tries. If the damaged file could not be moved, the second open() finds
// it again, reports Damaged once more, and the store falls back to memory.
LeaderboardStore::LeaderboardStore(const std::filesystem::path& file) {
    Opened result = open(file);
    if (result == Opened::Damaged) {
        moveAside(file);
        result = open(file);
    }
    if (result == Opened::Ok) return;
    if (result == Opened::Busy) {
        // Another program holds the file: it is not damaged, so it stays exactly as it is.
        logWarning("services: the leaderboard file ", file.string(),
                   " is in use by another program; this session's scores are kept in memory until the game exits");
    } else {
        logError("services: the leaderboard cannot be stored; scores are kept in memory only");
    }
    open({});
}

LeaderboardStore::~LeaderboardStore() { sqlite3_close(db_); }

// Leaves db_ set only when it returns Ok. The other paths close the connection and null it, so the
// constructor may call open() again without leaking one.
LeaderboardStore::Opened LeaderboardStore::open(const std::filesystem::path& file) {
    const std::string name = file.empty() ? ":memory:" : file.string();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        logError("services: cannot open the leaderboard file ", name, ": ", db_ ? sqlite3_errmsg(db_) : "out of memory");
        // SQLite usually hands back a handle even when opening fails; it carries the error text
        // read above and still has to be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return Opened::Failed;
    }
    // Set before the first read, so that check() and createSchema() already run with the wait for
    // another program's lock.
    sqlite3_busy_timeout(db_, 2000);
    const Opened health = check();
    if (health == Opened::Damaged) logError("services: the leaderboard file ", name, " is damaged");
    if (health == Opened::Ok && !createSchema()) {
        // Read before sqlite3_close, which ends the handle. The low byte of an extended code is
        // its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
        const int code = sqlite3_extended_errcode(db_) & 0xFF;
        sqlite3_close(db_);
        db_ = nullptr;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Opened::Busy : Opened::Failed;
    }
    if (health != Opened::Ok) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return health;
}

LeaderboardStore::Opened LeaderboardStore::check() const {
    // A file of garbage opens fine; the first real read is what finds out. Only what SQLite calls
    // corrupt or not a database is damage: a file another program holds is busy, not broken.
    char* error = nullptr;
    std::string verdict;
    // A sound database answers with the single row "ok", a broken one with rows that describe the
    // problems. The callback keeps the last row, which is enough to tell the two apart.
    const int rc = sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            // Any value but 0 would make sqlite3_exec stop with an error.
            return 0;
        },
        &verdict, &error);
    sqlite3_free(error);
    // When the query ran, its verdict decides; the error code below matters only when the query
    // itself failed.
    if (rc == SQLITE_OK) return verdict == "ok" ? Opened::Ok : Opened::Damaged;
    switch (sqlite3_extended_errcode(db_) & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Opened::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Opened::Busy;
    default:
        return Opened::Failed;
    }
}

// Runs on every open, so each CREATE has to tolerate what is already there. The index matches the
// lookup by board with the highest score first. An in-memory database ignores the WAL request
// without an error.
bool LeaderboardStore::createSchema() {
    return exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS leaderboard_scores("
                     "  board TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);"
                     "CREATE INDEX IF NOT EXISTS leaderboard_by_board ON leaderboard_scores(board, score DESC);"
                     "CREATE TABLE IF NOT EXISTS achievement_progress("
                     "  achievement TEXT PRIMARY KEY, percent REAL NOT NULL);");
}

void LeaderboardStore::moveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path aside = file;
    aside += ".damaged";
    // Tries ".damaged", then ".damaged-1", ".damaged-2" and so on, so a file set aside earlier is
    // not overwritten.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    // The database is still at its old path here, so its -wal and -shm files must stay with it.
    if (ec) {
        logError("services: cannot move the damaged leaderboard file aside: ", ec.message());
        return;
    }
    logError("services: moved the damaged leaderboard file to ", aside.string(), "; starting a new one");
    // Its journal belongs to the old contents.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path extra = file;
        extra += suffix;
        std::filesystem::remove(extra, ec);
    }
}

// Insert and prune share one transaction, so a failure between them cannot leave the board over
// its limit. With keep 3 and 50, 40, 30 stored, adding 35 leaves 50, 40, 35; adding 20 inserts the
// row, prunes it again and still returns true.
bool LeaderboardStore::addScore(const std::string& board, int64_t score, int64_t reportedAt, int keep) {
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails the call here, before
    // anything has changed.
    if (!db_ || !exec(db_, "BEGIN IMMEDIATE")) return false;
    Statement insert(db_, "INSERT INTO leaderboard_scores(board, score, reported_at) VALUES(?1, ?2, ?3)");
    Statement prune(db_,
                    "DELETE FROM leaderboard_scores WHERE board = ?1 AND rowid NOT IN ("
                    "  SELECT rowid FROM leaderboard_scores WHERE board = ?1"
                    "  ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?2)");
    // The chain stops at the first failure, so the prune does not run after a failed insert. A
    // keep below 1 counts as 1.
    const bool ok = insert && prune && insert.bind(1, board).bind(2, score).bind(3, reportedAt).step() == SQLITE_DONE &&
                    prune.bind(1, board).bind(2, int64_t(keep < 1 ? 1 : keep)).step() == SQLITE_DONE;
    // Logged before the ROLLBACK, which would replace the connection's error message.
    if (!ok) logError("services: cannot store a leaderboard score: ", sqlite3_errmsg(db_));
    exec(db_, ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

std::vector<StoredScore> LeaderboardStore::bestScores(const std::string& board, int limit, int64_t since) const {
    std::vector<StoredScore> out;
    // Ordered exactly as the prune in addScore, so both agree on which of two tied rows ranks
    // higher.
    Statement query(db_,
                    "SELECT score, reported_at FROM leaderboard_scores WHERE board = ?1 AND reported_at >= ?2"
                    " ORDER BY score DESC, reported_at ASC, rowid ASC LIMIT ?3");
    if (!query) return out;
    // A limit of 0 gives no rows, while SQLite takes a negative one as no limit.
    query.bind(1, board).bind(2, since).bind(3, int64_t(limit));
    while (query.step() == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(query.get(), 0), sqlite3_column_int64(query.get(), 1)});
    return out;
}

bool LeaderboardStore::setProgress(const std::string& achievement, double percent) {
    // The first report inserts a row and later ones meet the conflict clause: with 40 stored, 25
    // leaves 40 and 60 replaces it. All of these return true.
    Statement upsert(db_,
                     "INSERT INTO achievement_progress(achievement, percent) VALUES(?1, ?2)"
                     " ON CONFLICT(achievement) DO UPDATE SET percent = max(percent, excluded.percent)");
    const bool ok = upsert && upsert.bind(1, achievement).bind(2, percent).step() == SQLITE_DONE;
    if (!ok && db_) logError("services: cannot store achievement progress: ", sqlite3_errmsg(db_));
    return ok;
}

double LeaderboardStore::progress(const std::string& achievement) const {
    Statement query(db_, "SELECT percent FROM achievement_progress WHERE achievement = ?1");
    if (!query) return 0;
    query.bind(1, achievement);
    return query.step() == SQLITE_ROW ? sqlite3_column_double(query.get(), 0) : 0;
}

}  // namespace vt
