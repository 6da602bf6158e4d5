// The game-services manager: start-up sign-in and its log lines, the leaderboard or the
// signed-out alert in three languages, scores dropped while signed out, one review request.
#include "platform/core/device.h"
#include "services_fixture.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {
namespace {

class GameServicesManagerTest : public ServiceManagersTest {
protected:
    ~GameServicesManagerTest() override { vt::setDeviceLanguageOverride(std::nullopt); }
    MCGameServicesManager& games() { return MCGameServicesManager::Instance(); }
    std::vector<vt::LeaderboardEntry> board() {
        return services.gameServices().topEntries("Leaderboard", vt::LeaderboardTimeScope::AllTime);
    }
};

// Each expected line must appear in the log, in any order; further lines are tolerated unless the
// test also counts them.
struct InitCase {
    const char* name;
    bool available;
    bool signInWorks;
    std::vector<std::string> expected;
};

void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class InitTest : public GameServicesManagerTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitTest, LogsAvailabilityAndSignsInOnce) {
    const InitCase& c = GetParam();
    // The settings are built by hand because the fixture's configure() takes a plain function
    // pointer, which could not capture the case.
    vt::ServiceSettings s;
    s.servicesAvailable = c.available;
    s.signInSucceeds = c.signInWorks;
    s.playerName = "Rider";
    services.configure(s);
    // Drops whatever was logged during set-up, so that the line count below covers only Init and
    // the frames after it.
    lines.clear();
    games().Init();
    frames(2);
    for (const std::string& line : c.expected) EXPECT_TRUE(logged(line)) << line;
    EXPECT_EQ(services.gameServices().isSignedIn(), c.available && c.signInWorks);
    if (!c.available) {
        // The two lines are the availability and the authentication state; a sign-in attempt would
        // add a third.
        EXPECT_EQ(lines.size(), 2u) << "no sign-in is attempted";
    }
}

// The row for the failing sign-in lists only the availability line. The text of the failure itself
// is checked in the next test.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitTest,
    ::testing::Values(InitCase{"SignsIn", true, true,
                               {"MCGameServicesManager isAvailable: True", "MCGameServicesManager isAuthenticated: False",
                                "Sign-In Successfully"}},
                      InitCase{"Unavailable", false, true,
                               {"MCGameServicesManager isAvailable: False",
                                "MCGameServicesManager isAuthenticated: False"}},
                      InitCase{"SignInFails", true, false, {"MCGameServicesManager isAvailable: True"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesManagerTest, SignInLogsThePlayerOrTheError) {
    games().Init();
    frames(2);
    const std::string details = "Local User Details : " + services.gameServices().playerDescription();
    EXPECT_TRUE(logged(details)) << details;

    // The accessor would otherwise go on returning the manager that belongs to the fixture's
    // engine, and the second engine would never get one of its own.
    MCGameServicesManager::resetProcessState();
    vt::Engine other;
    other.module<vt::PlatformServices>().configure([] {
        vt::ServiceSettings s;
        s.signInSucceeds = false;
        return s;
    }());
    lines.clear();
    MCGameServicesManager::Instance().Init();
    // frames() steps the fixture's engine, so the second one has to be stepped by hand.
    for (int i = 0; i < 2; ++i) other.step(kStep);
    // Two lines come from Init and the third is the result of the sign-in. The ASSERT also guards
    // the index below.
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 is a prefix test: it leaves the error text after the prefix open.
    EXPECT_EQ(lines[2].rfind("Sign-In Failed with error ", 0), 0u) << lines[2];
    // The second engine is destroyed at the end of this test, before the fixture's destructor runs
    // its own reset, so the manager has to be let go here.
    MCGameServicesManager::resetProcessState();
}

// The language serves both as the device override and as the suffix of the test's name.
struct AlertCase {
    const char* language;
    const char* title;
    const char* message;
};

void PrintTo(const AlertCase& c, std::ostream* out) { *out << c.language; }

class SignedOutAlertTest : public GameServicesManagerTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(SignedOutAlertTest, OpeningTheLeaderboardSignedOutShowsTheAlertInTheDevicesLanguage) {
    const AlertCase& c = GetParam();
    vt::setDeviceLanguageOverride(std::string(c.language));
    games().ShowLeaderboards();  // never signed in
    frames(1);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->kind, vt::OverlayKind::AlertDialog);
    EXPECT_EQ(top()->title, c.title);
    EXPECT_EQ(top()->message, c.message);
    EXPECT_EQ(top()->buttonText, "OK");
    services.closeOverlay();
    frames(1);
    EXPECT_TRUE(logged("Alert dialog closed"));
    EXPECT_TRUE(logged("ButtonPressed=OK"));
    EXPECT_FALSE(services.gameServices().isSignedIn()) << "the alert starts no sign-in";
}

// German has no text of its own and expects the English one, which shows the fallback for a
// language other than Turkish and Japanese.
INSTANTIATE_TEST_SUITE_P(
    Languages, SignedOutAlertTest,
    ::testing::Values(AlertCase{"Turkish", "Game Center hatası", "Oyuncu giriş yapmadı"},
                      AlertCase{"Japanese", "Game Centerは利用できません", "プレーヤーがサインインしていません"},
                      AlertCase{"German", "Game Center Unavailable", "Player is not signed in"},
                      AlertCase{"English", "Game Center Unavailable", "Player is not signed in"}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_F(GameServicesManagerTest, SignedInTheLeaderboardOpensAndItsCloseIsLogged) {
    games().Init();
    frames(2);
    games().ShowLeaderboards();
    frames(1);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->kind, vt::OverlayKind::Leaderboard);
    EXPECT_EQ(top()->leaderboardId, "Leaderboard");
    services.closeOverlay();
    frames(1);
    EXPECT_TRUE(logged("Leaderboard view dismissed."));
    EXPECT_TRUE(logged("Error= NULL."));
}

TEST_F(GameServicesManagerTest, ScoresReportedWhileSignedOutAreDroppedNotQueued) {
    games().ReportScore(300);
    frames(2);
    // Signing in after the report is the point: a queued 300 would now reach the board.
    games().Init();
    frames(2);
    ASSERT_TRUE(services.gameServices().isSignedIn());
    EXPECT_TRUE(board().empty());

    games().ReportScore(450);
    frames(2);
    // Exactly one entry, so the 300 did not arrive late together with the 450.
    ASSERT_EQ(board().size(), 1u);
    EXPECT_EQ(board()[0].score, 450);
    EXPECT_TRUE(logged("Request to report score to leaderboard with GID= Leaderboard finished successfully."));
    EXPECT_TRUE(logged("New score= 450."));

    // An unknown board is tried while signed in, so the failure comes from the name and not from
    // the sign-in state.
    games().ReportScoreWithGlobalID("NoSuchBoard", 10);
    frames(2);
    EXPECT_TRUE(logged("Request to report score to leaderboard with GID= NoSuchBoard failed."));
}

TEST_F(GameServicesManagerTest, AchievementProgressIsAPercentageOfTheSteps) {
    // With four steps, one step done is 1 / 4 * 100 = 25 percent.
    configure([](vt::ServiceSettings& s) { s.achievementSteps = 4; });
    games().ReportProgressWithGlobalID("Rides", 1);  // signed out: dropped
    frames(1);
    EXPECT_EQ(services.gameServices().achievementProgress("Rides"), 0.0);
    games().Init();
    frames(2);
    games().ReportProgressWithGlobalID("Rides", 1);
    frames(2);
    EXPECT_DOUBLE_EQ(services.gameServices().achievementProgress("Rides"), 25.0);
    EXPECT_TRUE(logged("Percentage completed= 25."));
}

TEST_F(GameServicesManagerTest, TheReviewIsAskedOncePerInstallationEvenWhenTheFirstRequestFailed) {
    configure([](vt::ServiceSettings& s) { s.reviewErrorCode = 3; });
    games().AskForReview();
    // Read before any frame is stepped, so the mark cannot depend on how the request ends.
    EXPECT_EQ(prefs().getInt(PrefsKeys::REVIEW), 1) << "stored when the request starts";
    frames(3);
    EXPECT_EQ(services.reviewService().launchCount(), 0);
    EXPECT_EQ(engine.routineCount(), 0u) << "a failed request ends the routine";

    // The service would now succeed, so a launch count that stays at 0 shows that the stored mark
    // alone stops the second request.
    configure([](vt::ServiceSettings& s) { s.reviewErrorCode = 0; });
    games().AskForReview();
    frames(3);
    EXPECT_EQ(services.reviewService().launchCount(), 0);
    EXPECT_EQ(top(), nullptr);
}

TEST_F(GameServicesManagerTest, ASuccessfulReviewRequestLaunchesTheFlowOnce) {
    games().AskForReview();
    frames(3);
    EXPECT_EQ(services.reviewService().launchCount(), 1);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->kind, vt::OverlayKind::ReviewPrompt);
    services.closeOverlay();
    // The routine lasts until the prompt has been closed, so it is counted only after these
    // frames.
    frames(2);
    EXPECT_EQ(engine.routineCount(), 0u);
    games().AskForReview();
    frames(3);
    EXPECT_EQ(services.reviewService().launchCount(), 1);
}

TEST_F(GameServicesManagerTest, TheAccessorCreatesOnePersistentManager) {
    MCGameServicesManager& m = games();
    EXPECT_EQ(m.object().name(), "GameServices Manager");
    EXPECT_TRUE(m.object().survivesSceneLoad());
    // Comparing addresses proves that the second call found the same manager and did not create
    // another.
    EXPECT_EQ(&games(), &m);
}

}  // namespace
}  // namespace velotrax::testing
