// The file-backed store: writes land in the file at once, damaged files are moved aside intact
// with one log line, a store with no usable folder keeps going in memory, and the default place.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/prefs/sqlite_preferences.h"
#include "support.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// Runs statements on its own connection, as another reader of the file would; returns the
// first column of every row, or the error text as the only entry.
std::vector<std::string> raw(const fs::path& file, const std::string& sql) {
    // Each call opens and closes its own connection, so it sees what is committed to the file and
    // not what a store holds in memory. The CREATE flag also lets a test build a foreign database
    // from nothing.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
        return 0;
    };
    char* error = nullptr;
    // Rows gathered before a failure are dropped, so an error cannot look like a short result.
    if (sqlite3_exec(db, sql.c_str(), collect, &rows, &error) != SQLITE_OK) rows = {std::string("error: ") + error};
    sqlite3_free(error);
    sqlite3_close(db);
    return rows;
}

using Rows = std::vector<std::string>;

TEST(SqlitePreferences, EveryWriteIsInTheFileWhenTheCallReturns) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    SqlitePreferences store(file);
    ASSERT_TRUE(store.persistent());
    // WAL mode is recorded in the database itself, which is why a second connection can report it.
    EXPECT_EQ(raw(file, "PRAGMA journal_mode"), Rows{"wal"});

    store.setInt("TOTAL_COIN", 120);
    // The kind column holds 0 for int, 1 for float and 2 for string, as the two queries here show.
    EXPECT_EQ(raw(file, "SELECT kind || ':' || value FROM preferences WHERE key = 'TOTAL_COIN'"), Rows{"0:120"});
    store.setString("TOTAL_COIN", "x");
    store.setFloat("BestDistance", 0.5f);
    // Storing a string over an int replaces the row, kind included, and leaves no second row for
    // the key. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(raw(file, "SELECT kind || ':' || value FROM preferences ORDER BY key"), (Rows{"1:0.5", "2:x"}));
    store.erase("TOTAL_COIN");
    EXPECT_EQ(raw(file, "SELECT key FROM preferences"), Rows{"BestDistance"});
    store.eraseAll();
    EXPECT_EQ(raw(file, "SELECT count(*) FROM preferences"), Rows{"0"});
}

// `make` puts a damaged file at the given path, and `name` becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// Pseudo-random bytes from a linear congruential generator. The same size and seed give the same
// bytes, so a test can rebuild the expected contents instead of keeping a copy.
std::string garbage(std::size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

// The store closes on return, so callers can read or overwrite the file directly. Each value is
// 200 bytes: 200 keys make about 40,000 bytes, spread over many 4096-byte pages.
void storeWithKeys(const fs::path& file, int count) {
    SqlitePreferences store(file);
    for (int i = 0; i < count; ++i) store.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

const Damage kDamages[] = {
    {"GarbageBytes", [](const fs::path& f) { writeBytes(f, garbage(5000, 1)); }},
    {"GarbageWithCompanions",
     [](const fs::path& f) {
         writeBytes(f, garbage(4096, 2));
         // += appends to the file name itself, giving prefs.sqlite-wal; the / operator would name
         // an entry inside a folder.
         writeBytes(fs::path(f) += "-wal", garbage(3000, 3));
         writeBytes(fs::path(f) += "-shm", garbage(32768, 4));
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) { raw(f, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1)"); }},
    {"NewerLayout",
     [](const fs::path& f) {
         storeWithKeys(f, 3);
         // Everything else in the file is valid, so the version number alone has to mark it as
         // unusable for this store.
         raw(f, "PRAGMA user_version = 7");
     }},
    {"CorruptPage",
     [](const fs::path& f) {
         storeWithKeys(f, 200);
         std::string bytes = readBytes(f);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8192 to 12287, the third page. The header in the first page stays
         // intact, so the file still looks like SQLite and the damage shows only when the contents
         // are examined.
         bytes.replace(2 * 4096, 4096, garbage(4096, 5));
         writeBytes(f, bytes);
     }},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsMovedAsideIntactWithOneLogLineAndTheStoreStartsFromDefaults) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    GetParam().make(file);
    // Snapshot of whichever files the damage left, keyed by suffix, to compare with the moved
    // copies byte for byte.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(fs::path(file) += suffix)) before[suffix] = readBytes(fs::path(file) += suffix);

    // Starts after the damage is made, so stores used to build it cannot add lines.
    LogCapture log;
    {
        SqlitePreferences store(file);
        const fs::path aside = store.movedAsideTo();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), folder.path());
        EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite.damaged-")) << aside;
        // Companions move along under the new name with their suffix kept, so the set stays
        // together.
        for (const auto& [suffix, bytes] : before) EXPECT_EQ(readBytes(fs::path(aside) += suffix), bytes) << suffix;

        const auto errors = log.at(LogLevel::Error);
        // Counting lines of all levels as well as errors shows that the one error is the only
        // thing logged.
        ASSERT_EQ(log.lines.size(), 1u);
        ASSERT_EQ(errors.size(), 1u);
        // The trailing space matters: the new name begins with the old path, so searching for the
        // path alone would also match the moved-aside name.
        EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.values().empty());
        EXPECT_EQ(store.getInt("TOTAL_COIN", 3), 3);
        store.setInt("TOTAL_COIN", 40);
    }
    // Opened after the first store has closed: the replacement must be an ordinary file that loads
    // its value without another move or log line.
    SqlitePreferences again(file);
    EXPECT_TRUE(again.movedAsideTo().empty());
    EXPECT_EQ(again.getInt("TOTAL_COIN"), 40);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(raw(file, "PRAGMA integrity_check"), Rows{"ok"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return info.param.name; });

// The three moves follow each other within moments, so a name taken from a coarse clock alone
// could repeat and overwrite an earlier file.
TEST(SqlitePreferences, EachDamagedFileKeepsItsOwnName) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    LogCapture log;
    std::vector<fs::path> asides;
    for (unsigned seed : {10u, 11u, 12u}) {
        writeBytes(file, garbage(1000, seed));
        // Closes at the end of each pass, so the next garbage lands on the fresh file this store
        // created.
        SqlitePreferences store(file);
        asides.push_back(store.movedAsideTo());
    }
    ASSERT_EQ(asides.size(), 3u);
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    EXPECT_NE(asides[0], asides[2]);
    // Rebuilds the bytes from seeds 10, 11 and 12 to show that each name still holds its own file.
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(readBytes(asides[i]), garbage(1000, 10 + i)) << i;
}

TEST(SqlitePreferences, AWriterKilledMidTransactionIsRecoveredNotMovedAside) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    // A temporary: it creates the table and closes before the fork, so the child inherits no open
    // connection.
    SqlitePreferences(file).setInt("kept", 1);
    // A rollback-journal writer that dies with a large transaction open leaves a hot journal,
    // which a read-only look at the file cannot get past.
    if (pid_t pid = fork(); pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Leaves WAL for a rollback journal and holds the cache to ten pages. The 2000 rows carry
        // 200 characters each, about 400,000 in all, so SQLite has to write changed pages to the
        // file before any commit.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < 2000; ++i)
            sqlite3_exec(db, ("INSERT INTO preferences VALUES('lost" + std::to_string(i) + "', 2, hex(zeroblob(100)))").c_str(),
                         nullptr, nullptr, nullptr);
        // Ends the child with the transaction open and without any cleanup, which is what leaves
        // the journal behind.
        raise(SIGKILL);
    } else {
        waitpid(pid, nullptr, 0);
    }
    // Confirms the setup worked; without a leftover journal the rest would pass without testing
    // recovery.
    ASSERT_TRUE(fs::exists(fs::path(file) += "-journal"));

    LogCapture log;
    SqlitePreferences store(file);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    EXPECT_TRUE(store.movedAsideTo().empty());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("kept"), 1);
    // The unfinished inserts are rolled back, leaving only the entry committed before them.
    EXPECT_EQ(store.values().size(), 1u);
    EXPECT_EQ(raw(file, "PRAGMA journal_mode"), Rows{"wal"});
}

// SQLite itself takes a zero-length file for a new database, so the store must not treat the
// missing header as damage.
TEST(SqlitePreferences, AnEmptyFileIsANewStoreNotADamagedOne) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    writeBytes(file, "");
    LogCapture log;
    {
        SqlitePreferences store(file);
        store.setFloat("BestDistance", 8.25f);
    }
    EXPECT_EQ(SqlitePreferences(file).getFloat("BestDistance"), 8.25f);
    EXPECT_TRUE(log.lines.empty());
    // Closing the last connection removes the WAL companions, so a single name also shows that
    // nothing was moved aside.
    EXPECT_EQ(folder.names(), Rows{"prefs.sqlite"});
}

TEST(SqlitePreferences, WithNoUsableFolderItLogsAndKeepsValuesInMemory) {
    ScratchFolder folder;
    // A regular file in place of a folder makes creating the path fail for root too, which
    // permission bits would not.
    writeBytes(folder / "occupied", "a file where the folder should be");
    const fs::path file = folder / "occupied" / "velotrax" / "prefs.sqlite";
    LogCapture log;
    SqlitePreferences store(file);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.at(LogLevel::Error)[0].find("memory"), std::string::npos);
    store.setInt("Tutorial", 1);
    EXPECT_EQ(store.getInt("Tutorial"), 1);
    EXPECT_EQ(readBytes(folder / "occupied"), "a file where the folder should be");
}

TEST(SqlitePreferences, RowsItCannotReadAreSkippedWithAWarningAndLeftInTheFile) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    ASSERT_TRUE(SqlitePreferences(file).persistent()) << "made the file";
    // One good row and three bad ones: a kind the store does not know, 2^40, which does not fit a
    // 32-bit int, and text stored under the int kind.
    raw(file,
        "INSERT INTO preferences VALUES('ok', 0, 3), ('unknown kind', 9, 1), ('too big', 0, 1099511627776), "
        "('text as int', 0, 'x')");
    LogCapture log;
    SqlitePreferences store(file);
    EXPECT_EQ(store.getInt("ok"), 3);
    EXPECT_EQ(store.values().size(), 1u);
    // The three rows share one warning that gives their count.
    ASSERT_EQ(log.at(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.at(LogLevel::Warning)[0].find("3 stored entries"), std::string::npos) << log.at(LogLevel::Warning)[0];
    EXPECT_TRUE(log.at(LogLevel::Error).empty());
    // Skipping happens only in memory; the file keeps all four rows.
    EXPECT_EQ(raw(file, "SELECT count(*) FROM preferences"), Rows{"4"});
}

// What is at the path is not ours to replace: the store leaves it exactly as it was and keeps
// its values in memory.
TEST(SqlitePreferences, NoRegularOrUnreadableFilesAreLeftAloneNotMovedAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, fs::file_type::directory},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"mode 000",
         [](const fs::path& f) {
             storeWithKeys(f, 1);
             fs::permissions(f, fs::perms::none);
         },
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root reads a mode-000 file all the same; the folder case takes the same read-error path.
        if (c.type == fs::file_type::regular && geteuid() == 0) continue;
        ScratchFolder folder;
        const fs::path file = folder / "prefs.sqlite";
        // For the FIFO, a plain open for reading would wait for a writer, so a store that did not
        // look at the file type first could hang here.
        c.make(file);
        const Rows names = folder.names();
        LogCapture log;
        {
            SqlitePreferences store(file);
            EXPECT_TRUE(store.movedAsideTo().empty());
            EXPECT_FALSE(store.persistent());
            EXPECT_FALSE(store.problem().empty());
            ASSERT_EQ(log.at(LogLevel::Error).size(), 1u);
            EXPECT_NE(log.at(LogLevel::Error)[0].find("memory"), std::string::npos) << log.at(LogLevel::Error)[0];
            store.setInt("TOTAL_COIN", 5);
            EXPECT_EQ(store.getInt("TOTAL_COIN"), 5);
        }
        // The same names as before: no moved-aside copy, no replacement and no companion files.
        EXPECT_EQ(folder.names(), names);
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
    }
}

TEST(SqlitePreferences, AModeZeroFileIsReportedAsUnreadable) {
    testing::withoutRoot([](const fs::path& folder) {
        const fs::path file = folder / "prefs.sqlite";
        storeWithKeys(file, 2);
        const std::string bytes = readBytes(file);
        fs::permissions(file, fs::perms::none);
        // The free function reaches the same verdict as the store does, without opening one.
        EXPECT_NE(preferencesFileProblem(file).find("cannot be read"), std::string::npos)
            << preferencesFileProblem(file);
        LogCapture log;
        {
            SqlitePreferences store(file);
            EXPECT_NE(store.problem().find("cannot be read"), std::string::npos) << store.problem();
            EXPECT_TRUE(store.movedAsideTo().empty());
        }
        // The test cannot read a mode-000 file either, so the permission comes back before the
        // bytes are compared.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readBytes(file), bytes);
    });
}

// A good file the game may not write is still the player's progress: it is loaded, one warning
// says changes stay in memory, and nothing on disk changes (for --print-prefs too).
TEST(SqlitePreferences, AGoodFileThatCannotBeWrittenIsLoadedAndChangesStayInMemory) {
    struct Case {
        const char* name;
        bool lockFolder;
    };
    // Two different obstacles. In a locked folder the file itself is writable, but SQLite cannot
    // create its companion files beside it; in the other case the folder is open and the file is
    // not.
    for (const Case c : {Case{"read-only folder", true}, Case{"read-only file", false}}) {
        SCOPED_TRACE(c.name);
        testing::withoutRoot([&](const fs::path& folder) {
            const fs::path file = folder / "prefs.sqlite";
            SqlitePreferences(file).setInt("TotalCoins", 4200);
            const std::string bytes = readBytes(file);
            const Rows names = testing::namesIn(folder);
            if (c.lockFolder)
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            else
                fs::permissions(file, fs::perms::owner_read);
            LogCapture log;
            {
                SqlitePreferences store(file);
                EXPECT_EQ(store.getInt("TotalCoins"), 4200);
                EXPECT_FALSE(store.persistent());
                EXPECT_TRUE(store.movedAsideTo().empty());
                store.setInt("TotalCoins", 4300);
                EXPECT_EQ(store.getInt("TotalCoins"), 4300);
                // A second store reads the file while the first still holds 4300 in memory. Seeing
                // 4200 proves the change never reached the disk, and the warning count below shows
                // that this read-only store adds no line of its own.
                EXPECT_EQ(SqlitePreferences(file, SqlitePreferences::Access::ReadOnly).getInt("TotalCoins"), 4200);
            }
            EXPECT_EQ(log.at(LogLevel::Error), Rows{});
            ASSERT_EQ(log.at(LogLevel::Warning).size(), 1u);
            EXPECT_NE(log.at(LogLevel::Warning)[0].find("memory"), std::string::npos) << log.at(LogLevel::Warning)[0];
            fs::permissions(folder, fs::perms::owner_all);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(testing::namesIn(folder), names);
            EXPECT_EQ(readBytes(file), bytes);
        });
    }
}

TEST(PreferencesLocation, OnlyARegularFileOrNothingMayBeReplaced) {
    ScratchFolder folder;
    writeBytes(folder / "plain", "x");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(notARegularFile(folder / "plain"), "");
    EXPECT_EQ(notARegularFile(folder / "missing"), "");
    EXPECT_EQ(preferencesFileProblem(folder / "missing"), "");
    EXPECT_NE(notARegularFile(folder / "fifo").find("FIFO"), std::string::npos);
    // A folder is told apart from other kinds in the text, so the message can say what stands in
    // the way.
    EXPECT_NE(notARegularFile(folder.path()).find("folder"), std::string::npos);
    // Only stats it: the device is never opened.
    EXPECT_NE(notARegularFile("/dev/null").find("character device"), std::string::npos) << notARegularFile("/dev/null");
}

// Names SQLite would read as a URI or as its in-memory database are kept as plain file names.
TEST(SqlitePreferences, SpecialSqliteNamesAreOrdinaryFiles) {
    ScratchFolder folder;
    const fs::path before = fs::current_path();
    // The names are relative, so the scratch folder becomes the working directory. That setting
    // belongs to the whole process and is put back at the end.
    fs::current_path(folder.path());
    for (const char* name : {":memory:", "file:prefs.sqlite", "file::memory:?cache=shared"}) {
        // This store is gone at the end of the statement. A true in-memory database would vanish
        // with it, so the second store reading 9 shows that a file was used.
        SqlitePreferences(name).setInt("TOTAL_COIN", 9);
        EXPECT_EQ(SqlitePreferences(name).getInt("TOTAL_COIN"), 9) << name;
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    fs::current_path(before);
}

// The read-only store behind --print-prefs changes nothing on disk.
TEST(SqlitePreferences, ReadOnlyAccessWritesNothing) {
    ScratchFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    LogCapture log;
    // Neither the file nor its folder exists. That is no problem for a reader, and the folder
    // listing at the end shows that \"sub\" was not created.
    SqlitePreferences missing(folder / "sub" / "prefs.sqlite", SqlitePreferences::Access::ReadOnly);
    EXPECT_TRUE(missing.problem().empty());
    EXPECT_TRUE(missing.values().empty());

    storeWithKeys(file, 2);
    SqlitePreferences good(file, SqlitePreferences::Access::ReadOnly);
    EXPECT_TRUE(good.problem().empty());
    EXPECT_EQ(good.values().size(), 2u);

    // Replaces the file while `good` is still alive; its values were already checked above.
    writeBytes(file, garbage(3000, 7));
    SqlitePreferences damaged(file, SqlitePreferences::Access::ReadOnly);
    EXPECT_NE(damaged.problem().find("not a database"), std::string::npos) << damaged.problem();
    // One listing covers all three stores: no new folder, no moved-aside copy and no WAL
    // companions.
    EXPECT_EQ(folder.names(), Rows{"prefs.sqlite"});
    EXPECT_EQ(readBytes(file), garbage(3000, 7));
}

// Sets environment variables for one scope and puts the old values back.
class Environment {
public:
    // A null value unsets the variable. The old value is copied before the change, because the
    // pointer from getenv may not survive setenv; nullopt records that the variable was not set.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Undoes the changes in reverse, so a variable set twice ends at its first saved value. With
    // HOME at a, then set to b and c, the list holds a and b; b is put back first and a last.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PreferencesLocation, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/r", "/data/me/velotrax/prefs.sqlite"},
        {"relative/ignored", "/home/r", "/home/r/.local/share/velotrax/prefs.sqlite"},
        {"", "/home/r", "/home/r/.local/share/velotrax/prefs.sqlite"},
        {nullptr, "/home/r", "/home/r/.local/share/velotrax/prefs.sqlite"},
    };
    for (const Case& c : cases) {
        // Lives for one case only, so each case starts from the real environment.
        Environment env;
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        // Streaming a null char pointer is undefined, hence the substitute text for an unset
        // variable.
        EXPECT_EQ(defaultPreferencesPath(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(PreferencesLocation, TheDefaultStoreCreatesItsFolder) {
    ScratchFolder folder;
    // Declared after the folder, so the variable is restored before the folder it points to goes
    // away.
    Environment env;
    env.set("XDG_DATA_HOME", (folder / "data").c_str());
    {
        // Takes its path from the environment. Neither \"data\" nor \"velotrax\" exists yet, so
        // both levels have to be created.
        SqlitePreferences store;
        store.setInt("REVIEW", 1);
    }
    EXPECT_EQ(raw(folder / "data" / "velotrax" / "prefs.sqlite", "SELECT value FROM preferences WHERE key = 'REVIEW'"),
              Rows{"1"});
}

}  // namespace
}  // namespace vt
