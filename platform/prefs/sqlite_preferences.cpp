/*
 * Loads the preferences file into the base class's map once, at construction, then passes later
 * changes on to a SQLite connection. start() decides the whole session: it sets file_ only after a
 * fully successful read-write open, and the persist hooks test nothing but that pointer, so a null
 * file_ means memory only. A damaged file is renamed together with its companions before a second
 * open creates a fresh one under the old name.
 */
#include "platform/prefs/sqlite_preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/preferences_json.h"
#include "platform/prefs/sqlite_file.h"

namespace vt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Looks at the link itself, not its target, so a dangling symlink counts as present; a rename onto
// that name would replace it.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// A name beside `path` that neither the file nor any companion uses yet.
fs::path asideName(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
    // The first candidate carries only the time stamp, as in prefs.damaged-20250102-030405; if
    // that or one of its companion names is taken, the next ends in -2, then -3. Companion names
    // count because moveAside() renames onto them too.
    for (int n = 1;; ++n) {
        fs::path candidate = withSuffix(path, stamp);
        if (n > 1) candidate += "-" + std::to_string(n);
        bool taken = present(candidate);
        for (const char* c : kCompanions) taken = taken || present(withSuffix(candidate, c));
        if (!taken) return candidate;
    }
}

// Renames the file and its companions; returns an empty string or what went wrong.
std::string moveAside(const fs::path& path, const fs::path& aside) {
    // The main file goes first, so a failure there leaves the whole set in place. A companion that
    // fails does not stop the others; the messages are joined with "; ", and any text at all keeps
    // start() from opening a fresh file.
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return "could not rename it: " + ec.message();
    std::string problems;
    for (const char* c : kCompanions) {
        const fs::path from = withSuffix(path, c);
        if (!present(from)) continue;
        fs::rename(from, withSuffix(aside, c), ec);
        if (ec) problems += std::string(problems.empty() ? "" : "; ") + "could not move its " + c + ": " + ec.message();
    }
    return problems;
}

}  // namespace

std::string preferencesFileProblem(const fs::path& path) {
    if (std::string why = notARegularFile(path); !why.empty()) return why;
    // A missing file is no problem; without this test open() would report it as unreadable.
    if (!present(path)) return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    ::close(fd);
    return {};
}

SqlitePreferences::SqlitePreferences(fs::path path, Access access) : path_(std::move(path)), access_(access) {
    start();
}

// Defined here because unique_ptr needs the complete SqliteFile to delete it, and the header only
// declares that class.
SqlitePreferences::~SqlitePreferences() = default;

void SqlitePreferences::start() {
    if (path_.empty()) {
        logError("preferences: no place for the preferences file (no home folder); keeping them in memory this session");
        return;
    }
    if (access_ == Access::ReadOnly) {
        auto file = std::make_unique<SqliteFile>();
        PreferenceMap loaded;
        // A missing file counts as Ready with no values, so problem_ stays empty for it. read()
        // closes its own connection, and file_ stays null in this mode.
        if (SqliteFile::Outcome read = file->read(path_, loaded); read.status != SqliteFile::Status::Ready)
            problem_ = read.reason;
        else
            mutableValues() = std::move(loaded);
        return;
    }
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        logError("preferences: cannot create the folder ", path_.parent_path().string(), " (", ec.message(),
                 "); keeping preferences in memory this session");
        return;
    }

    auto file = std::make_unique<SqliteFile>();
    // Rows go into a local map first, so a load that breaks off halfway never shows in the store.
    // Assigning through mutableValues() also bypasses the persist hooks, so loaded values are not
    // written back.
    PreferenceMap loaded;
    SqliteFile::Outcome outcome = file->open(path_, loaded);
    if (outcome.status == SqliteFile::Status::Damaged) {
        // open() can report damage with its connection still open, so that is closed before the
        // file is renamed under it.
        file->close();
        const fs::path aside = asideName(path_);
        if (std::string problem = moveAside(path_, aside); !problem.empty()) {
            // Without the move a fresh file would replace the damaged one, so stay in memory.
            logError("preferences: ", path_.string(), " is damaged (", outcome.reason, ") and moving it to ",
                     aside.string(), " failed (", problem, "); keeping preferences in memory this session");
            return;
        }
        movedAside_ = aside;
        logError("preferences: ", path_.string(), " was damaged (", outcome.reason, "); moved it to ", aside.string(),
                 " and starting from defaults");
        // A load that met the damage partway may already have added rows, and these must not mix
        // with the defaults.
        loaded.clear();
        // Tried once only: if this open reports damage again, the switch sends it to the default
        // case and nothing more is moved.
        outcome = file->open(path_, loaded);
    }
    switch (outcome.status) {
    case SqliteFile::Status::Ready:
        mutableValues() = std::move(loaded);
        file_ = std::move(file);
        return;
    // file_ is left null, so the connection object dies on return and later changes skip the
    // hooks' write calls.
    case SqliteFile::Status::ReadOnly:
        mutableValues() = std::move(loaded);
        logWarning("preferences: ", path_.string(), " cannot be written (", outcome.reason,
                   "); its values are loaded and changes are kept in memory this session");
        return;
    case SqliteFile::Status::Unreadable:
        problem_ = outcome.reason;
        logError("preferences: cannot use ", path_.string(), " (", outcome.reason,
                 "); it is left as it is and preferences are kept in memory this session");
        return;
    default:
        logError("preferences: cannot use ", path_.string(), " (", outcome.reason,
                 "); keeping preferences in memory this session");
        return;
    }
}

void SqlitePreferences::reportWriteFailure(std::string_view action, const std::string& error) const {
    logError("preferences: ", action, " did not reach ", path_.string(), " (", error,
             "); the change holds only this session");
}

// Keys are arbitrary bytes; quoting them keeps a failure report on one readable line.
void SqlitePreferences::persistValue(std::string_view key, const PreferenceValue& value) {
    std::string error;
    // Without a file this is silent, since start() has dealt with that case. A failed write leaves
    // file_ set, so the next change tries the file again.
    if (file_ && !file_->write(key, value, error)) reportWriteFailure("writing " + jsonQuoted(key), error);
}

void SqlitePreferences::persistErase(std::string_view key) {
    std::string error;
    if (file_ && !file_->erase(key, error)) reportWriteFailure("erasing " + jsonQuoted(key), error);
}

void SqlitePreferences::persistEraseAll() {
    std::string error;
    if (file_ && !file_->eraseAll(error)) reportWriteFailure("erasing every key", error);
}

}  // namespace vt
