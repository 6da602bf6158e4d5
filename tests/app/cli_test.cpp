// The velotrax program as a user runs it: exit codes, the result line, the preferences file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/prefs/preferences_lock.h"
#include "platform/prefs/sqlite_preferences.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

// What the program prints on standard output (with its error stream too when asked).
Outcome run(const std::string& args, const fs::path& home, bool withErrors = false, const std::string& as = "") {
    // The program's log goes to the test's folder too, never the real home.
    const std::string command = "XDG_DATA_HOME='" + home.string() + "' XDG_STATE_HOME='" + (home / "state").string() +
                                "' " + as + "'" VELOTRAX_BINARY "' " + args +
                                (withErrors ? " 2>&1" : " 2>/dev/null");
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Both streams, as a player whom permissions bind: root passes every permission check, so as
// root (CI) the program runs as "nobody", and `home` is handed over to it first.
Outcome runAsPlayer(const std::string& args, const fs::path& home) {
    if (::geteuid() != 0) return run(args, home, true);
    constexpr uid_t kNobody = 65534;
    std::error_code ec;
    if (::lchown(home.c_str(), kNobody, kNobody) != 0) return {};
    for (const auto& entry : fs::recursive_directory_iterator(home, ec))
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return {};
    return run(args, home, true, "setpriv --reuid=65534 --regid=65534 --clear-groups ");
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::temp_directory_path() /
               ("velotrax-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }
    fs::path home;
};

TEST_F(Cli, BadOptionsAndScenesExitWithStatusTwo) {
    for (const char* args : {"--fly", "--seed nope", "--headless --scene NoSuchScene --max-seconds 1"}) {
        const Outcome r = run(args, home);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
    }
    // A mistyped scene name is answered with the names that would have worked.
    const Outcome r = run("--headless --scene NoSuchScene --max-seconds 1", home, true);
    EXPECT_NE(r.out.find("unknown scene 'NoSuchScene'"), std::string::npos) << r.out;
    for (const char* scene : {"Game", "highWayGameplay", "NightGameplay"})
        EXPECT_NE(r.out.find(scene), std::string::npos) << scene << " in " << r.out;
}

TEST_F(Cli, TheSameSeedGivesTheSameLineAndTheStoreHoldsTheRun) {
    const std::string prefs = (home / "p.sqlite").string();
    const Outcome a = run("--headless --autoplay --seed 7 --max-seconds 20 --prefs " + prefs, home);
    ASSERT_EQ(a.status, 0);
    ASSERT_NE(a.out.find("\"seed\":7"), std::string::npos) << a.out;
    for (const char* field : {"\"scene\":\"Game\"", "\"frames\":", "\"game_seconds\":", "\"coins\":",
                              "\"score\":", "\"distance\":", "\"crashed\":", "\"total_coin\":", "\"high_score\":"})
        EXPECT_NE(a.out.find(field), std::string::npos) << field << " in " << a.out;
    const Outcome b = run("--headless --autoplay --seed 7 --max-seconds 20 --prefs " + (home / "q.sqlite").string(), home);
    EXPECT_EQ(a.out, b.out) << "byte for byte";
    const Outcome dump = run("--print-prefs --prefs " + prefs, home);
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out.front(), '{');
}

// A number field of the result line, or -1.
long long field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const auto at = line.find(key);
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + key.size());
}

TEST_F(Cli, TheShellFlowRunsFromTheLogoToTheEndPopup) {
    // Nobody steers, so the first traffic in the bike's lane ends the run; the start button was
    // pressed on the title, or nothing would have moved.
    const std::string prefs = (home / "p.sqlite").string();
    const Outcome r = run("--headless --seed 7 --prefs " + prefs, home);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"scene\":\"Game\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"crashed\":true"), std::string::npos) << r.out;
    EXPECT_GT(field(r.out, "distance"), 0) << r.out;
    // A first run's score is its high score; the run's coins reached the shell's total.
    EXPECT_EQ(field(r.out, "high_score"), field(r.out, "score")) << r.out;
    EXPECT_EQ(field(r.out, "total_coin"), field(r.out, "coins")) << r.out;
    const Outcome dump = run("--print-prefs --prefs " + prefs, home);
    EXPECT_NE(dump.out.find("\"Tutorial\""), std::string::npos) << dump.out;

    // A second run on the same store adds to the total.
    const Outcome again = run("--headless --seed 8 --prefs " + prefs, home);
    EXPECT_EQ(field(again.out, "total_coin"), field(r.out, "coins") + field(again.out, "coins")) << again.out;
}

// A stored value from --print-prefs's dump, or nothing when the key is absent.
std::optional<double> stored(const std::string& dump, const std::string& key) {
    const std::string at = "\"" + key + "\": {";
    const auto entry = dump.find(at);
    if (entry == std::string::npos) return std::nullopt;
    const auto value = dump.find("\"value\": ", entry);
    return value == std::string::npos ? std::nullopt : std::optional<double>(std::atof(dump.c_str() + value + 9));
}

std::string textField(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const auto at = line.find(key);
    if (at == std::string::npos) return "";
    const auto start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
}

const std::set<std::string> kEnvironments = {"highWayGameplay", "cityGameplay", "NightGameplay", "UrbanGameplay"};

TEST_F(Cli, TheRideKitFlowBuysABikeRidesAndEndsOnTheEndScreen) {
    // 1500 coins pay for bike 1 (1000) and not for bike 2 (3000).
    const auto seeded = [&](const std::string& name) {
        const fs::path file = home / name;
        vt::SqlitePreferences(file).setInt("TotalCoins", 1500);
        return file.string();
    };
    const std::string prefs = seeded("p.sqlite");
    const std::string args = "--headless --autoplay --scene Splash --seed 31 --prefs ";
    const Outcome r = run(args + prefs, home);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(kEnvironments.count(textField(r.out, "scene")), 1u) << r.out;
    EXPECT_NE(r.out.find("\"crashed\":true"), std::string::npos) << r.out;
    const long long coins = field(r.out, "coins"), distance = field(r.out, "distance");
    ASSERT_GE(coins, 0) << r.out;
    EXPECT_GT(distance, 0) << r.out;

    // The end screen paid the run into the wallet that paid for the bike, and kept the best.
    const Outcome dump = run("--print-prefs --prefs " + prefs, home);
    EXPECT_EQ(stored(dump.out, "TotalCoins"), double(1500 - 1000 + coins)) << dump.out;
    EXPECT_EQ(stored(dump.out, "isBIKE1Purchased"), 1.0) << dump.out;
    EXPECT_EQ(stored(dump.out, "isBIKE2Purchased"), std::nullopt) << dump.out;
    EXPECT_EQ(stored(dump.out, "BestDistance"), double(distance)) << dump.out;
    EXPECT_EQ(field(r.out, "total_coins"), 1500 - 1000 + coins) << r.out;
    EXPECT_EQ(field(r.out, "best_distance"), distance) << r.out;
    EXPECT_EQ(field(r.out, "bike"), 1) << r.out;

    // The same seed over the same store rides the same: the line byte for byte.
    EXPECT_EQ(run(args + seeded("q.sqlite"), home).out, r.out);

    // Without the coins nothing is bought: bike 0 rides, and the wallet holds just the run.
    const std::string empty = (home / "r.sqlite").string();
    const Outcome poor = run("--headless --autoplay --scene MainMenu --seed 31 --prefs " + empty, home);
    EXPECT_EQ(field(poor.out, "bike"), 0) << poor.out;
    EXPECT_EQ(field(poor.out, "total_coins"), field(poor.out, "coins")) << poor.out;
    EXPECT_EQ(stored(run("--print-prefs --prefs " + empty, home).out, "isBIKE1Purchased"), std::nullopt);
}

TEST_F(Cli, TheSeedPicksTheEnvironment) {
    std::set<std::string> ridden;
    for (int seed = 0; seed < 4; ++seed) {
        const Outcome r = run("--headless --scene MainMenu --seed " + std::to_string(seed) + " --prefs " +
                                  (home / ("p" + std::to_string(seed) + ".sqlite")).string(), home);
        ridden.insert(textField(r.out, "scene"));
    }
    EXPECT_EQ(ridden, kEnvironments) << "four seeds in a row ride the four environments";
}

TEST_F(Cli, ABareEnvironmentEndsOnItsEndOfRunScreen) {
    // Nobody steers: the first traffic in the bike's lane ends the run; the line comes once the
    // end screen has counted the run up, stored it and slid its buttons in.
    const std::string prefs = (home / "p.sqlite").string();
    const Outcome r = run("--headless --scene highWayGameplay --seed 7 --prefs " + prefs, home);
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"scene\":\"highWayGameplay\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"crashed\":true"), std::string::npos) << r.out;
    const Outcome dump = run("--print-prefs --prefs " + prefs, home);
    EXPECT_EQ(stored(dump.out, "TotalCoins"), double(field(r.out, "coins"))) << dump.out;
    EXPECT_EQ(stored(dump.out, "BestDistance"), double(field(r.out, "distance"))) << dump.out;
}

TEST_F(Cli, EveryFirstSceneAndLanguageRunsToTheCap) {
    // Runs that reach no end of their own stop at the cap with their line, on the scene they are on.
    struct Case {
        const char* args;
        const char* scene;
    };
    const Case cases[] = {
        {"--scene highWayGameplay --autoplay", "highWayGameplay"},
        {"--language Japanese", "Game"},
        {"--language Turkish", "Game"},
        {"--language German", "Game"},
        {"--scene Splash --max-seconds 1", "Splash"},  // the splash loads the menu after 2 s
        {"--scene Effects", "Effects"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(std::string("--headless --seed 4 --max-seconds 8 ") + c.args, home);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(textField(r.out, "scene"), c.scene) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find("\"crashed\":false"), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST_F(Cli, ADamagedPreferencesFileIsMovedAsideAndTheRunGoesOn) {
    const fs::path prefs = home / "p.sqlite";
    {
        std::ofstream f(prefs, std::ios::binary);
        f << "this is not a database, but it is the player's file";
    }
    const Outcome r = run("--headless --autoplay --seed 3 --max-seconds 5 --prefs " + prefs.string(), home);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"seed\":3"), std::string::npos);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(home))
        if (e.path().filename().string().rfind("p.sqlite.damaged-", 0) == 0) {
            ++aside;
            std::ifstream f(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(f)), {});
            EXPECT_EQ(bytes, "this is not a database, but it is the player's file");
        }
    EXPECT_EQ(aside, 1);
}

// Only a regular file (or none) is ever moved, renamed over or created: anything else stops the
// program before a run starts, with one line, and is left as it was.
TEST_F(Cli, FilesThatAreNotRegularOrUnreadableAreRefusedAndLeftAlone) {
    ASSERT_EQ(mkfifo((home / "fifo").c_str(), 0600), 0);
    fs::create_directory(home / "folder");
    struct Case {
        std::string args;
        const char* mentions;
    };
    const Case cases[] = {
        {"--headless --max-seconds 1 --prefs " + (home / "fifo").string(), "FIFO"},
        {"--print-prefs --prefs " + (home / "fifo").string(), "FIFO"},
        {"--headless --max-seconds 1 --prefs " + (home / "folder").string(), "folder"},
        {"--autoplay --max-seconds 1 --prefs " + (home / "p.sqlite").string() + " --screenshot " +
             (home / "fifo").string(),
         "screenshot"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, home, true);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
    }
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(home)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"fifo", "folder"}));
    EXPECT_TRUE(fs::is_fifo(home / "fifo"));
    EXPECT_TRUE(fs::is_directory(home / "folder"));
}

TEST_F(Cli, AnUnreadablePreferencesFileIsAnErrorNotDamage) {
    const fs::path prefs = home / "p.sqlite";
    vt::SqlitePreferences(prefs).setInt("TotalCoins", 700);
    fs::permissions(prefs, fs::perms::none);
    const Outcome r = runAsPlayer("--headless --max-seconds 1 --prefs " + prefs.string(), home);
    fs::permissions(prefs, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("cannot be read"), std::string::npos) << r.out;
    EXPECT_EQ(vt::SqlitePreferences(prefs).getInt("TotalCoins"), 700);
}

// The player's progress in a folder the game may not write is played with, not reset.
TEST_F(Cli, APreferencesFileInAReadOnlyFolderIsPlayedFrom) {
    const fs::path folder = home / "locked";
    fs::create_directories(folder);
    const fs::path prefs = folder / "p.sqlite";
    vt::SqlitePreferences(prefs).setInt("TotalCoins", 700);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome r = runAsPlayer("--headless --autoplay --scene Splash --seed 2 --max-seconds 5 --prefs " + prefs.string(), home);
    const Outcome dump = runAsPlayer("--print-prefs --prefs " + prefs.string(), home);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"total_coins\":"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"total_coins\":0"), std::string::npos) << "started from defaults: " << r.out;
    EXPECT_NE(r.out.find("kept in memory"), std::string::npos) << r.out;
    EXPECT_EQ(dump.status, 0) << dump.out;
    EXPECT_NE(dump.out.find("\"TotalCoins\": {\"type\": \"int\", \"value\": 700}"), std::string::npos) << dump.out;
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "p.sqlite");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// --print-prefs only reads: a damaged file is reported and stays where it is; a missing one is
// not created.
TEST_F(Cli, PrintPrefsChangesNothingOnDisk) {
    const Outcome missing = run("--print-prefs --prefs " + (home / "none" / "p.sqlite").string(), home);
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out.front(), '{');
    EXPECT_FALSE(fs::exists(home / "none"));

    const fs::path prefs = home / "p.sqlite";
    const std::string bytes = "this is not a database, but it is the player's file";
    std::ofstream(prefs, std::ios::binary) << bytes;
    const Outcome r = run("--print-prefs --prefs " + prefs.string(), home, true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("not a database"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(home)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"p.sqlite"});
    std::ifstream in(prefs, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(in)), {}) == bytes) << "the damaged file was changed";
}

TEST_F(Cli, SqliteSpecialNamesAreRefusedForPrefs) {
    for (const char* name : {":memory:", "file:p.sqlite"}) {
        const Outcome r = run(std::string("--headless --max-seconds 1 --prefs ") + name, home, true);
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.out.find("needs a file path"), std::string::npos) << r.out;
    }
}

// Two games on one preferences file would each write back their own totals over the other's.
TEST_F(Cli, ASecondGameOnTheSamePreferencesFileIsRefusedWhileTheFirstPlays) {
    const fs::path prefs = home / "p.sqlite";
    vt::SqlitePreferences(prefs).setInt("TotalCoins", 300);
    const std::string first = "exec '" VELOTRAX_BINARY "' --headless --autoplay --max-seconds 1000000 --prefs " +
                              prefs.string() + " >/dev/null 2>&1";
    const std::string home_env = "XDG_DATA_HOME=" + home.string(), state_env = "XDG_STATE_HOME=" + home.string() + "/state";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(first.c_str()), nullptr};
    char* envp[] = {const_cast<char*>(home_env.c_str()), const_cast<char*>(state_env.c_str()), nullptr};
    pid_t game = -1;
    ASSERT_EQ(posix_spawn(&game, "/bin/sh", nullptr, nullptr, argv, envp), 0);
    // Wait until the first game holds its file.
    bool held = false;
    for (int i = 0; i < 500 && !held; ++i) {
        held = vt::PreferencesLock(prefs).state() == vt::PreferencesLock::State::Busy;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(held) << "the first game never took its lock";
    const Outcome second = run("--headless --autoplay --max-seconds 5 --prefs " + prefs.string(), home, true);
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    EXPECT_EQ(second.status, 2) << second.out;
    EXPECT_NE(second.out.find("another copy of the game is using it"), std::string::npos) << second.out;
    EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1) << second.out;

    // Killed, the first game left nothing locked.
    const Outcome third = run("--headless --autoplay --max-seconds 5 --prefs " + prefs.string(), home);
    EXPECT_EQ(third.status, 0);
    EXPECT_EQ(vt::SqlitePreferences(prefs).getInt("TotalCoins"), 300);
}

// Diagnostics go to the log file; the terminal shows warnings and errors unless --verbose.
TEST_F(Cli, DiagnosticsGoToTheLogFileAndTheTerminalOnlyWhenAskedFor) {
    const fs::path state = home / "state";
    const std::string env = "XDG_STATE_HOME='" + state.string() + "' ";
    const std::string args = "--headless --autoplay --seed 4 --max-seconds 20 --prefs " + (home / "p.sqlite").string();
    const Outcome quiet = run(args, home, true, env);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("Start Click"), std::string::npos) << quiet.out;
    EXPECT_EQ(quiet.out.front(), '{') << "only the result line: " << quiet.out;
    std::ifstream log(state / "velotrax" / "velotrax.log");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("Start Click"), std::string::npos) << logged;

    const Outcome verbose = run(args + " --verbose", home, true, env);
    EXPECT_NE(verbose.out.find("Start Click"), std::string::npos) << verbose.out;
    EXPECT_TRUE(fs::exists(state / "velotrax" / "velotrax.log.1")) << "the run before is kept";
}

TEST_F(Cli, AnUnknownLanguageIsOneWarningAndTheRunGoesOn) {
    const Outcome r = run("--headless --max-seconds 1 --language Klingon", home, true);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("warning: language: no language called 'Klingon'"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "the warning and the result line: " << r.out;
}

}  // namespace
