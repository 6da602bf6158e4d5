// The run controller: bike set-up, the spawn rules and schedules, the distance, and the end of
// the run with its hand-over to the shell's game over.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "bike_run_fixture.h"
#include "platform/ui/label.h"

namespace velotrax::testing {
namespace {

// One vehicle or coin group as run() found it. templateIndex is the position in the controller's
// trafficCars or coinsParent list; the bike's z and the game time belong to the same frame, so the
// distance ahead and the schedule can be checked later, when the bike has moved on.
struct Spawn {
    int templateIndex;
    vt::Vec3 position;
    float bikeZ;
    double gameTime;
};

// Adds a run controller with two bikes, four vehicles and two coin groups to the ride scene. Tests
// start the schedules with OnGameStart, step with run() so that spawns are recorded, and end a run
// with crashNow().
class RunTest : public RideScene {
protected:
    RunTest() {
        // The controller's scene object; its start sets up the first bike.
        engine.build([&] {
            vt::SceneObject& o = engine.createObject("GameController");
            controller = &o.add<GamePlayController>();
            // The second bike's start at z 5 differs from the first's, so a test can tell whose
            // start position the controller took.
            controller->playerBIKEs = {&bikeTemplate("BikeA"), &bikeTemplate("BikeB", {.position = {0, 0, 5}})};
            for (int i = 0; i < 4; ++i) {
                const std::string name = "Traffic" + std::to_string(i);
                // Plain boxes without colliders: the spawn rules are what is read here.
                controller->trafficCars.push_back(&engine.templates().add(name, [name](vt::Engine& e) -> vt::SceneObject& {
                    vt::SceneObject& car = e.createObject(name);
                    // An odd place on purpose: a spawn that kept any part of the template's own
                    // position would show up in the lane, height or distance checks.
                    car.setPosition({100, 7, 100});
                    return car;
                }));
            }
            controller->trafficPositions = {-4.5f, -1.5f, 1.5f, 4.5f};
            for (int i = 0; i < 2; ++i) {
                const std::string name = "Coins" + std::to_string(i);
                controller->coinsParent.push_back(&engine.templates().add(
                    name, [name](vt::Engine& e) -> vt::SceneObject& { return e.createObject(name); }));
            }
        });
        // The end popup's widgets, so the shell's game over can show it.
        vt::SceneObject& popup = engine.createObject("Endpopup");
        // Hidden at first, so that its active state later shows whether the shell's game over ran.
        popup.setActive(false);
        manager->m_Endpopup = popup;
        manager->m_Black = engine.createObject("Black");
        manager->m_ScoreObject = engine.createObject("Score");
        manager->lblEndScore = &engine.createObject("EndScore").add<vt::Label>();
        // bike() dereferences playerObj, which the controller's start fills in, so a frame has to
        // pass before any test body runs.
        frames(1);
    }

    // Looked up on every call because SetupPlayer replaces the bike; a reference kept across it
    // would point to the old one.
    vt::SceneObject& bike() { return *controller->playerObj; }

    // Steps frames and records every traffic vehicle and coin group that appeared.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            engine.step(kFrame);
            const auto& objects = engine.objects();
            // seen_ carries over between calls, so each entry is looked at once. This counts on
            // new objects being added at the end of the list.
            for (; seen_ < objects.size(); ++seen_) {
                const vt::SceneObject* o = objects[seen_].get();
                // Entries can be empty, and objects the fixture builds by hand have no source
                // template.
                if (!o || !o->sourceTemplate()) continue;
                auto index = [&](const std::vector<const vt::Template*>& list) {
                    auto it = std::find(list.begin(), list.end(), o->sourceTemplate());
                    return it == list.end() ? -1 : int(it - list.begin());
                };
                // Index 0 is just a filler here; the two lines below store the real one.
                const Spawn s{0, o->position(), bike().position().z, engine.time().gameTime};
                if (int t = index(controller->trafficCars); t >= 0) traffic.push_back({t, s.position, s.bikeZ, s.gameTime});
                if (int c = index(controller->coinsParent); c >= 0) coins.push_back({c, s.position, s.bikeZ, s.gameTime});
            }
        }
    }
    void runSeconds(float seconds) { run(int(std::lround(seconds * 60))); }

    std::size_t bikeCount() const {
        std::size_t n = 0;
        for (const auto& o : engine.objects())
            if (o && !o->isBeingDestroyed() && o->get<playerBIKEControl>()) ++n;
        return n;
    }

    // A vehicle right in front of the bike, so it crashes in the next frame.
    void crashNow() {
        // The vehicle is placed outside run(), but a spawn made during this frame would still be
        // picked up by the next run().
        vehicle(bike().position() + vt::Vec3{0, 0, 1.5f});
        frames(1);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(GamePlayController::isGameEnded);
    }

    GamePlayController* controller = nullptr;
    std::vector<Spawn> traffic, coins;

private:
    std::size_t seen_ = 0;
};

TEST_F(RunTest, StartSetsUpTheSelectedBikeForTheCameraAndTheHud) {
    ASSERT_EQ(bikeCount(), 1u);
    EXPECT_EQ(bike().name(), "BikeA");
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 0);
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(controller->bikeScript.get(), chase) << "taken from the main camera";

    // The shell picks the second bike and sets up again, twice: one bike, the newest, is left.
    bike().setPosition({0, 0, 60});
    manager->iSelectedCar = 1;
    controller->SetupPlayer();
    controller->SetupPlayer();
    frames(2);
    ASSERT_EQ(bikeCount(), 1u);
    EXPECT_EQ(bike().name(), "BikeB");
    EXPECT_FLOAT_EQ(controller->startPlayerBIKEPositionZ, 5.0f);
    EXPECT_EQ(chase->targetTrans.get(), &bike());
    EXPECT_EQ(hud->playerRigidBody.get(), bike().get<vt::RigidBody>());
    EXPECT_FLOAT_EQ(cameraObject->position().z, bike().position().z + chase->OffectTypes[0].z);
}

TEST_F(RunTest, TrafficSpawnsAheadInLanesNeverRepeatingATemplate) {
    controller->OnGameStart();
    runSeconds(30);
    // 30 s give 30 spawns from the one-second schedule and 10 from the three-second one.
    ASSERT_EQ(traffic.size(), 30u + 10u);  // every second, and again every third second
    EXPECT_NE(traffic.front().templateIndex, 0) << "the first spawn never uses template 0";
    std::set<float> lanes;
    std::map<double, int> perFrame;
    for (std::size_t i = 0; i < traffic.size(); ++i) {
        const Spawn& s = traffic[i];
        if (i > 0) {
            // Compares neighbours in order of appearance, which includes the two vehicles that
            // share a frame.
            EXPECT_NE(s.templateIndex, traffic[i - 1].templateIndex) << "spawn " << i;
        }
        const float ahead = s.position.z - s.bikeZ;
        EXPECT_TRUE(std::abs(ahead - 380) < 1e-3f || std::abs(ahead - 390) < 1e-3f) << ahead;
        EXPECT_EQ(s.position.y, 0.0f);
        lanes.insert(s.position.x);
        // Spawns of one frame carry the identical time value, so a double works as an exact key
        // here.
        ++perFrame[s.gameTime];
    }
    EXPECT_EQ(lanes, (std::set<float>{-4.5f, -1.5f, 1.5f})) << "the last lane entry is never used";
    // The shared frames are those at 3, 6, ..., 30 s.
    EXPECT_EQ(std::count_if(perFrame.begin(), perFrame.end(), [](auto& f) { return f.second == 2; }), 10)
        << "every third second two vehicles come in the same frame";
}

TEST_F(RunTest, CoinGroupsSpawnAtOnceThenEveryTwoSecondsAheadOfTheBike) {
    const double start = engine.time().gameTime;
    controller->OnGameStart();
    runSeconds(40);
    ASSERT_EQ(coins.size(), 21u);  // at 0, 2, ..., 40 s
    EXPECT_LE(coins[0].gameTime - start, kFrame + 1e-6) << "the first group comes in the next frame";
    // Group i is due at 2 × i seconds, so the last, number 20, falls on the final frame at 40 s.
    for (std::size_t i = 1; i < coins.size(); ++i) EXPECT_NEAR(coins[i].gameTime - start, 2.0 * double(i), 1e-3);
    std::set<int> templates;
    for (const Spawn& s : coins) {
        EXPECT_NEAR(s.position.z - s.bikeZ, 180, 1e-3f);
        EXPECT_EQ(s.position.y, 3.0f);
        EXPECT_EQ(s.position.x, std::round(s.position.x));
        EXPECT_GE(s.position.x, -8.0f);
        EXPECT_LE(s.position.x, 5.0f);
        templates.insert(s.templateIndex);
    }
    EXPECT_EQ(templates.size(), 2u);
}

TEST_F(RunTest, NothingSpawnsWhilePausedAndTheRhythmResumes) {
    const double start = engine.time().gameTime;
    controller->OnGameStart();
    runSeconds(2.5f);
    engine.time().timeScale = 0;
    runSeconds(5);
    // Counted only after 5 s of pause, so whatever the frame that applied the pause still spawned
    // is included.
    const std::size_t beforeResume = traffic.size() + coins.size();
    runSeconds(0.1f);  // the frame that applies the pause has already counted
    EXPECT_EQ(traffic.size() + coins.size(), beforeResume);
    engine.time().timeScale = 1;
    runSeconds(2);
    std::vector<double> times;
    // Rounding to milliseconds removes the error of the summed frame times, so the list can be
    // compared exactly. The spawns at 1 and 2 come before the pause, 3, 3 and 4 after it.
    for (const Spawn& s : traffic) times.push_back(std::round((s.gameTime - start) * 1000) / 1000);
    EXPECT_EQ(times, (std::vector<double>{1, 2, 3, 3, 4})) << "game seconds since the start";
}

TEST_F(RunTest, ASecondStartDoublesTheSchedulesAndTheCrashCancelsThemAll) {
    controller->OnGameStart();
    controller->OnGameStart();
    runSeconds(3);
    // In 3 s one start gives vehicles at 1, 2, 3 and 3 s and coin groups at 0 and 2 s; the second
    // start doubles both.
    EXPECT_EQ(traffic.size(), 2u * 4u);
    EXPECT_EQ(coins.size(), 2u * 2u);

    crashNow();
    const std::size_t atCrash = traffic.size() + coins.size();
    runSeconds(10);
    EXPECT_EQ(traffic.size() + coins.size(), atCrash);
    EXPECT_FALSE(controller->enabled());
}

TEST_F(RunTest, TheCrashStopsTheMusicAndTwoSecondsLaterAddsTheRunsCoinsOnce) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 100);
    // The total lives both in the prefs and in the manager, so the two are set alike and checked
    // separately at the end.
    manager->iTotalCoin = 100;
    // 30 s of silence outlast the ride, so the music cannot have stopped by running out.
    music->setClip(vt::AudioClip::fromFloat("music", std::vector<float>(44100 * 30, 0.0f), 44100, 1));
    music->play();
    ASSERT_TRUE(music->isPlaying());
    controller->OnGameStart();
    runSeconds(1);
    GamePlayController::collectedCoinsCounts = 17;  // coins and close-call awards of the run

    vt::SceneObject& popup = *manager->m_Endpopup;
    crashNow();
    EXPECT_FALSE(music->isPlaying());
    // Two seconds are 120 frames, so the hand-over must come in the single frame after these.
    frames(119);  // one frame short of 2 s after the crash
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 100);
    EXPECT_FALSE(popup.activeSelf());
    frames(1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 117);
    EXPECT_EQ(manager->iTotalCoin, 117);
    EXPECT_TRUE(popup.activeSelf()) << "the shell's game over is showing";
    frames(600);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 117) << "handed over once";
}

TEST_F(RunTest, ARunThatWouldTakeTheShellsTotalPastTheThirtyTwoBitRangeKeepsItAtTheLimit) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 2147483000);
    manager->iTotalCoin = 2147483000;
    controller->OnGameStart();
    runSeconds(1);
    GamePlayController::collectedCoinsCounts = 1000;
    crashNow();
    frames(120);
    // 2147483000 + 1000 is 353 more than a 32-bit int holds, so 647 of the 1000 coins are credited
    // and the total does not wrap to a negative number.
    EXPECT_EQ(manager->iTotalCoin, 2147483647);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 2147483647);
}

TEST_F(RunTest, DistanceIsTheWholeMetresRiddenUntilTheCrash) {
    EXPECT_EQ(GamePlayController::distanceTravelled, 0);
    runSeconds(3);
    const float ridden = bike().position().z - controller->startPlayerBIKEPositionZ;
    // Without a real ride the comparison below would hold trivially with 0 on both sides.
    ASSERT_GT(ridden, 10.0f);
    EXPECT_EQ(GamePlayController::distanceTravelled, int(std::floor(ridden)));

    crashNow();
    const int atCrash = GamePlayController::distanceTravelled;
    // The distance is still updated in the crash frame, so it matches the place where the bike
    // ended, and it stands still after that.
    EXPECT_EQ(atCrash, int(std::floor(bike().position().z - controller->startPlayerBIKEPositionZ)));
    frames(120);
    EXPECT_EQ(GamePlayController::distanceTravelled, atCrash);

    // Setting up a new bike starts the distance again from that bike's own start.
    controller->SetupPlayer();
    EXPECT_EQ(GamePlayController::distanceTravelled, 0);
}

}  // namespace
}  // namespace velotrax::testing
