// The velotrax program as a user runs it: exit codes, the result line, the preferences file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

// What the program prints on standard output (with its error stream too when asked).
Outcome run(const std::string& args, const fs::path& home, bool withErrors = false) {
    const std::string command =
        "XDG_DATA_HOME='" + home.string() + "' '" VELOTRAX_BINARY "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe)) r.out += buf.data();
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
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

TEST_F(Cli, TheBareRideAndEveryLanguageStillRun) {
    for (const char* args : {"--scene highWayGameplay --autoplay", "--language Japanese", "--language Turkish",
                             "--language German"}) {
        const Outcome r = run(std::string("--headless --seed 4 --max-seconds 8 ") + args, home);
        EXPECT_EQ(r.status, 0) << args;
        const char* scene = std::string(args).find("highWay") != std::string::npos ? "\"scene\":\"highWayGameplay\""
                                                                                     : "\"scene\":\"Game\"";
        EXPECT_NE(r.out.find(scene), std::string::npos) << args << ": " << r.out;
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

}  // namespace
