/*
 * Forks a writer per round, kills it after a random delay and checks the file it leaves from the
 * parent process. Key, type and value of an entry all follow from its number, so the numbers sent
 * through the pipe are enough for the parent to verify the contents. `next` grows by the numbers
 * read in a round and is where the following writer starts, so entries 0 to next - 1 must be
 * present after each kill. The first round that adds a problem is the last, and the report
 * gathered so far is returned.
 */
#include "durability.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "platform/prefs/sqlite_preferences.h"
#include "support.h"

namespace vt::testing {

namespace {

namespace fs = std::filesystem;

// Entry i cycles through the three types so every kind of write is cut short now and then.
std::string keyOf(int64_t i) { return "n" + std::to_string(i); }

// Entry 4 is the float 4.5; entry 5 is the string \"xxxxx5\". The run of x's is i % 97 long, so
// string writes differ in size.
void writeEntry(PreferencesStore& store, int64_t i) {
    switch (i % 3) {
    case 0: store.setInt(keyOf(i), static_cast<int32_t>(i)); break;
    case 1: store.setFloat(keyOf(i), static_cast<float>(i) + 0.5f); break;
    default: store.setString(keyOf(i), std::string(static_cast<std::size_t>(i % 97), 'x') + std::to_string(i));
    }
}

// Must mirror writeEntry case by case. Entry numbers start at 0, so the fallback -1 cannot pass
// for a stored value. Exact float comparison is right here: both sides compute the same
// expression, and the store has to return it bit for bit.
bool entryPresent(const PreferencesStore& store, int64_t i) {
    switch (i % 3) {
    case 0: return store.getInt(keyOf(i), -1) == static_cast<int32_t>(i);
    case 1: return store.getFloat(keyOf(i), -1.0f) == static_cast<float>(i) + 0.5f;
    default: return store.getString(keyOf(i)) == std::string(static_cast<std::size_t>(i % 97), 'x') + std::to_string(i);
    }
}

// Opens its store after the fork, because an SQLite connection must not be carried into a child.
// The entry is written first, then \"last\", then the acknowledgement, so a number in the pipe
// vouches for both writes. _exit skips the exit handlers and stdio buffers inherited from the
// parent.
[[noreturn]] void writeUntilKilled(const fs::path& file, int64_t first, int ackFd) {
    SqlitePreferences store(file);
    for (int64_t i = first; i < first + 1'000'000; ++i) {
        writeEntry(store, i);
        store.setInt("last", static_cast<int32_t>(i));
        // 8 bytes is below PIPE_BUF, so an acknowledgement is never half-written.
        if (::write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
}

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    // Without the CREATE flag a missing file is an error, not a new empty database that would pass
    // the check. Write access lets SQLite recover what the killed writer left behind.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot open: ") + sqlite3_errmsg(db);
    } else {
        // Joins all result rows into one string, so only a single \"ok\" row compares equal to
        // \"ok\".
        auto collect = [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &result, &error) != SQLITE_OK)
            result = std::string("error: ") + (error ? error : "?");
        sqlite3_free(error);
    }
    // Also needed after a failed open, which can still hand back a handle that has to be closed.
    sqlite3_close(db);
    return result;
}

}  // namespace

DurabilityReport runDurability(const DurabilityRun& run) {
    DurabilityReport report;
    // The same seed repeats the same delays, though which write a kill hits still depends on
    // scheduling.
    std::mt19937 random(run.seed);
    std::uniform_int_distribution<int> delay(0, run.maxDelayMicros);
    int64_t next = 0;  // first entry the next writer writes

    for (int round = 0; round < run.kills && report.problems.empty(); ++round) {
        const std::string where = "kill " + std::to_string(round + 1) + ": ";
        int fds[2];
        if (pipe(fds) != 0) return report.problems.push_back("pipe failed"), report;
        const pid_t pid = fork();
        if (pid < 0) return report.problems.push_back("fork failed"), report;
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(run.file, next, fds[1]);
        }
        // The parent must drop its copy of the write end, or the read loop below would never see
        // end-of-file.
        close(fds[1]);

        const int micros = delay(random);
        const timespec pause{micros / 1000000, (micros % 1000000) * 1000L};
        nanosleep(&pause, nullptr);
        // Killing before draining the pipe is fine: a writer that has filled it just blocks in
        // write, and SIGKILL ends it there too.
        kill(pid, SIGKILL);

        // Acknowledgements wait in the pipe; read them all up to end-of-file.
        std::vector<int64_t> acks;
        int64_t buffer[512];
        std::size_t carried = 0;
        for (;;) {
            // A read may stop inside a number. After 20 bytes, two numbers are taken, the
            // remaining 4 bytes move to the front, and the next read continues behind them.
            const ssize_t n = read(fds[0], reinterpret_cast<char*>(buffer) + carried, sizeof buffer - carried);
            if (n <= 0) break;
            carried += static_cast<std::size_t>(n);
            const std::size_t whole = carried / sizeof(int64_t);
            acks.insert(acks.end(), buffer, buffer + whole);
            carried -= whole * sizeof(int64_t);
            std::memmove(buffer, buffer + whole, carried);
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ++report.kills;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            report.problems.push_back(where + "the writer ended on its own (status " + std::to_string(status) + ")");
        // Acknowledgements must run next, next + 1 and so on without a gap. Otherwise `next` could
        // not be advanced by their count, so the run stops here.
        for (std::size_t k = 0; k < acks.size(); ++k)
            if (acks[k] != next + static_cast<int64_t>(k))
                return report.problems.push_back(where + "acknowledgements out of order"), report;
        if (acks.empty()) ++report.killedBeforeFirstWrite;
        report.acknowledged += static_cast<int64_t>(acks.size());
        next += static_cast<int64_t>(acks.size());

        // A writer killed early may not have created the file yet.
        if (fs::exists(run.file))
            if (const std::string check = integrity(run.file); check != "ok")
                report.problems.push_back(where + "integrity_check says " + check);
        LogCapture log;
        // The capture is declared first so that it hears what opening logs. The store closes at
        // the end of the round, before the next fork.
        SqlitePreferences store(run.file);
        for (const auto& line : log.lines) report.problems.push_back(where + "reopening logged: " + line.text);
        int64_t missing = 0;
        // Goes back to entry 0, so a later kill that loses an earlier round's write is noticed as
        // well.
        for (int64_t i = 0; i < next; ++i) missing += entryPresent(store, i) ? 0 : 1;
        if (missing > 0)
            report.problems.push_back(where + std::to_string(missing) + " of " + std::to_string(next) +
                                      " acknowledged writes are missing");
        // \"last\" may be ahead of the acknowledgements but not behind. With next = 10, a value of
        // 9 is normal and 10 means the writer died before acknowledging; 8 means a lost write.
        if (next > 0 && store.getInt("last", -1) < next - 1)
            report.problems.push_back(where + "\"last\" is " + std::to_string(store.getInt("last", -1)) +
                                      ", acknowledged " + std::to_string(next - 1));
    }
    return report;
}

}  // namespace vt::testing
