// Sign-in, the local leaderboard and achievements of the game-services stand-in.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sqlite3.h>

#include "services_fixture.h"

namespace vt::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr int64_t kDay = 86400;
constexpr int64_t k2024_03_01 = 1709251200;  // 2024-03-01 00:00:00 UTC

// Removes what an earlier run left, so a test does not start with old scores. The directory is not
// created again; a test that puts a file there first has to make it. Without VT_TEST_DATA the
// result lies under the system's temporary directory, for example as services-reopen.
fs::path freshDirectory(const std::string& name) {
    const char* base = std::getenv("VT_TEST_DATA");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) / ("services-" + name);
    fs::remove_all(dir);
    return dir;
}

class GameServicesTest : public ServicesTest {
protected:
    GameServices& games = services.gameServices();
    // An hour past midnight, so steps of whole days change the date by one each and stay clear of
    // the day boundary.
    int64_t now = k2024_03_01 + 3600;

    // The clock reads now through the fixture when it is called, so moving now is enough to date
    // later reports.
    GameServicesTest() { games.setClock([this] { return now; }); }

    // Builds a completion that writes 'report ok', or 'report failed: ' and the error, into heard.
    // It keeps its own copy of the name but reaches heard through the fixture.
    GameServices::Completion record(std::string what) {
        return [this, what](bool ok, const std::string& error) {
            heard.push_back(what + (ok ? " ok" : " failed: " + error));
        };
    }
    // The frame delivers the completion, so with settings that let sign-in succeed the player is
    // signed in on return. 'sign-in ok' is then already in heard, and tests that compare later
    // lines clear it first.
    void signIn() {
        games.signIn(record("sign-in"));
        frames(1);
    }
    void report(int64_t score) {
        games.reportScore("Leaderboard", score, record("report"));
        frames(1);
    }
    // Leaves out rank and player, so a test can compare plain pairs of score and date in order.
    static std::vector<std::pair<int64_t, std::string>> scoresOf(const std::vector<LeaderboardEntry>& entries) {
        std::vector<std::pair<int64_t, std::string>> out;
        for (const auto& e : entries) out.emplace_back(e.score, e.date);
        return out;
    }
};

TEST_F(GameServicesTest, TheLeaderboardKeepsTheBestScoresWithTheirDates) {
    ServiceSettings s;
    s.leaderboardKeptScores = 3;
    services.configure(s);
    games.signIn(record("sign-in"));
    EXPECT_FALSE(games.isSignedIn()) << "signed in when the game hears so, at the next frame";
    frames(1);
    EXPECT_TRUE(games.isSignedIn());
    // Each score gets its own day, from 300 on March 1 to 40 on March 5. With three places 120 and
    // 40 drop out, though their reports still succeed.
    for (int64_t score : {300, 120, 500, 300, 40}) {
        report(score);
        now += kDay;
    }
    EXPECT_EQ(heard, (Strings{"sign-in ok", "report ok", "report ok", "report ok", "report ok", "report ok"}));
    using Scores = std::vector<std::pair<int64_t, std::string>>;
    EXPECT_EQ(scoresOf(games.topEntries("Leaderboard", LeaderboardTimeScope::AllTime)),
              (Scores{{500, "2024-03-03"}, {300, "2024-03-01"}, {300, "2024-03-04"}}))
        << "best first, the earlier of equal scores first, only three kept";
    // The loop left the clock at March 6, 01:00, and this makes it March 9. A week back is March
    // 2, 01:00, which excludes the 300 of March 1 and keeps the one of March 4.
    now += 3 * kDay;
    EXPECT_EQ(scoresOf(games.topEntries("Leaderboard", LeaderboardTimeScope::Week)),
              (Scores{{500, "2024-03-03"}, {300, "2024-03-04"}}));

    heard.clear();
    games.showLeaderboard("Leaderboard", LeaderboardTimeScope::AllTime, [this](const std::string& error) {
        heard.push_back("closed '" + error + "'");
    });
    const ServiceOverlay* view = services.topOverlay();
    // ASSERT, because the lines below dereference view; the size check does the same for
    // entries[0].
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind, OverlayKind::Leaderboard);
    EXPECT_EQ(view->leaderboardId, "Leaderboard");
    ASSERT_EQ(view->entries.size(), 3u);
    EXPECT_EQ(view->entries[0].rank, 1);
    EXPECT_EQ(view->entries[0].player, s.playerName);
    frames(3);
    EXPECT_TRUE(heard.empty()) << "the view stays until it is closed";
    services.closeOverlay();
    frames(1);
    EXPECT_EQ(heard, Strings{"closed ''"});
}

TEST_F(GameServicesTest, ScoresSurviveReopeningTheDataDirectory) {
    const fs::path dir = freshDirectory("reopen");
    services.setDataDirectory(dir);
    signIn();
    report(900);
    report(-5);
    {
        // Reads the directory while the first engine is still alive, so the scores must have been
        // stored when reported and not at shutdown. This engine does not sign in, yet it gets the
        // stored list.
        Engine second;
        auto& reopened = second.module<PlatformServices>();
        reopened.setDataDirectory(dir);
        const auto entries = reopened.gameServices().topEntries("Leaderboard", LeaderboardTimeScope::AllTime);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].score, 900);
        EXPECT_EQ(entries[1].score, -5);
        EXPECT_EQ(entries[0].date, "2024-03-01");
    }
    EXPECT_TRUE(problems.empty());
}

TEST_F(GameServicesTest, ADamagedLeaderboardFileIsMovedAsideAndANewOneStarts) {
    const fs::path dir = freshDirectory("damaged");
    fs::create_directories(dir);
    const std::string garbage(4096, 'x');
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the store opens it. They lack the header of an SQLite database.
    std::ofstream(dir / "services.sqlite", std::ios::binary) << garbage;
    services.setDataDirectory(dir);
    EXPECT_FALSE(problems.empty());
    std::ifstream aside(dir / "services.sqlite.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), garbage) << "the old bytes are kept";
    signIn();
    report(77);
    EXPECT_EQ(games.topEntries("Leaderboard", LeaderboardTimeScope::AllTime).size(), 1u);
}

TEST_F(GameServicesTest, ALeaderboardFileHeldByAnotherProgramIsLeftAsItIsAndScoresStayInMemory) {
    const fs::path dir = freshDirectory("busy");
    {
        // Lives for this block alone: it leaves a real database file behind and is gone before the
        // other connection locks it.
        Engine first;
        first.module<PlatformServices>().setDataDirectory(dir);
    }
    const fs::path file = dir / "services.sqlite";
    ASSERT_TRUE(fs::exists(file));
    // Another program takes the file and keeps it for longer than the store waits.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The exclusive transaction keeps other connections out, and the locking mode holds the lock
    // until this connection closes.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytesOf(file);

    services.setDataDirectory(dir);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("in use by another program"), std::string::npos) << problems[0];
    EXPECT_FALSE(fs::exists(dir / "services.sqlite.damaged")) << "busy is not damaged";
    signIn();
    report(77);
    EXPECT_EQ(games.topEntries("Leaderboard", LeaderboardTimeScope::AllTime).size(), 1u) << "kept in memory";

    // The transaction changed nothing, so COMMIT leaves the bytes as they were. The holder is
    // closed before the file is read for the comparison.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(bytesOf(file), before);
}

TEST_F(GameServicesTest, WithoutServicesOrSignInNothingIsShownOrStored) {
    struct Case {
        const char* name;
        bool available, signInWorks;
        const char* error;
    };
    // First the services are off although sign-in would work, then they are on and the sign-in
    // fails. Both rounds use the same games object.
    for (const Case& c : {Case{"unavailable", false, true, "game services are not available"},
                          Case{"sign-in refused", true, false, "the local player is not signed in"}}) {
        ServiceSettings s;
        s.servicesAvailable = c.available;
        s.signInSucceeds = c.signInWorks;
        services.configure(s);
        heard.clear();
        EXPECT_EQ(games.isAvailable(), c.available);
        games.signIn(record("sign-in"));
        games.reportScore("Leaderboard", 1000, record("report"));
        games.reportAchievementProgress("first-ride", 50, record("progress"));
        games.showLeaderboard("Leaderboard", LeaderboardTimeScope::AllTime,
                              [this](const std::string& e) { heard.push_back("view closed: " + e); });
        EXPECT_EQ(services.topOverlay(), nullptr) << c.name;
        EXPECT_TRUE(heard.empty());
        frames(1);
        const std::string error = c.error;
        // The four failures arrive in the order of the calls. With services present, sign-in gives
        // its own reason and the other three name the missing player, so the first line differs
        // from the rest.
        EXPECT_EQ(heard, (Strings{std::string("sign-in failed: ") +
                                      (c.available ? "sign-in was cancelled" : "game services are not available"),
                                  "report failed: " + error, "progress failed: " + error, "view closed: " + error}))
            << c.name;
        EXPECT_FALSE(games.isSignedIn());
        EXPECT_TRUE(games.topEntries("Leaderboard", LeaderboardTimeScope::AllTime).empty());
        EXPECT_EQ(games.achievementProgress("first-ride"), 0.0);
    }
}

TEST_F(GameServicesTest, AnUnknownLeaderboardIsRefusedWithAWarning) {
    signIn();
    heard.clear();
    // The id lacks an 'a'. Both calls fail through their own callback and also log a line each,
    // which makes the two problems below.
    games.reportScore("Leaderbord", 10, record("report"));
    games.showLeaderboard("Leaderbord", LeaderboardTimeScope::AllTime,
                          [this](const std::string& e) { heard.push_back("view closed: " + e); });
    frames(1);
    EXPECT_EQ(heard, (Strings{"report failed: unknown leaderboard 'Leaderbord'",
                              "view closed: unknown leaderboard 'Leaderbord'"}));
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_EQ(services.topOverlay(), nullptr);
}

TEST_F(GameServicesTest, AchievementProgressUsesTheStepsSettingAndOnlyGrows) {
    ServiceSettings s;
    s.achievementSteps = 4;
    services.configure(s);
    signIn();
    heard.clear();
    EXPECT_EQ(games.stepsToComplete("ride-far"), 4);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With four steps each is worth 25 percent, so 75 is three steps. The later 25 is accepted but
    // does not lower the progress. The new progress can be read at once, while the completions
    // wait for the frame.
    games.reportAchievementProgress("ride-far", 75.0, record("p"));
    games.reportAchievementProgress("ride-far", 25.0, record("p"));
    EXPECT_EQ(games.achievementProgress("ride-far"), 75.0);
    // NaN compares false with any number, so a plain test for less than zero would let it through;
    // it must fail as -1 does. 250 is accepted and ends at 100.
    for (double percent : {nan, -1.0, 250.0}) games.reportAchievementProgress("ride-far", percent, record("p"));
    frames(1);
    EXPECT_EQ(heard, (Strings{"p ok", "p ok", "p failed: bad achievement progress", "p failed: bad achievement progress",
                              "p ok"}));
    EXPECT_EQ(games.achievementProgress("ride-far"), 100.0) << "past the last step counts as complete";
}

}  // namespace
}  // namespace vt::testing
