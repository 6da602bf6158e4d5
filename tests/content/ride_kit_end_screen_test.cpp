// The ride kit's end-of-run screen in the riding environments: a crash brings it up (the shell's
// game-over popup is not there), it credits the ride kit's wallet and not the shell's total, its
// three buttons are hit through their centres once slid in, and they ride again, leave for the
// main menu and share the run's score; the full-screen advert is asked for as the buttons come in.
// Each environment rides the bike chosen in the menus.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ride_kit_fixture.h"
#include "content/ride_values.h"
#include "menus/BIKESelection.h"
#include "menus/ButtonPick.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/services/platform_services.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "services/MCAdNetworkManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {
namespace {

class RideKitEndScreen : public RideKit {
protected:
    GamePlayController& controller() { return *named("GameController").get<GamePlayController>(); }
    vt::SceneObject& placeAhead(const std::string& templateName, vt::Vec3 offset) {
        const vt::Template* t = engine.templates().find(templateName);
        if (!t) throw std::runtime_error("no template " + templateName);
        vt::SceneObject& o = engine.instantiate(*t);
        const vt::Vec3 bike = controller().playerObj->position();
        o.setPosition(vt::Vec3(bike.x, 0, bike.z) + offset);
        return o;
    }
    // Rides through a line of coins into a car, then waits for the screen's buttons to come in.
    void crash() {
        placeAhead("coins_line", {0, 3, 12});
        placeAhead("traffic_sedan", {0, 0, 45});
        for (int i = 0; i < 900 && !GamePlayController::isGameEnded; ++i) frames(1);
        ASSERT_TRUE(GamePlayController::isGameEnded);
    }
    EndScoreDisplayer* screen() {
        vt::SceneObject* o = engine.findActive("EndOfRunScreen");
        return o ? o->get<EndScoreDisplayer>() : nullptr;
    }
    void waitForButtons() {
        for (int i = 0; i < 600 && !(screen() && screen()->buttonsIn()); ++i) frames(1);
        ASSERT_NE(screen(), nullptr);
        ASSERT_TRUE(screen()->buttonsIn());
        frames(1);
    }
};

TEST_F(RideKitEndScreen, TheCrashBringsUpTheRideKitsScreenInEveryEnvironment) {
    for (const content::RideEnvironment& place : content::rideEnvironments()) {
        const std::string scene(place.scene);
        SCOPED_TRACE(scene);
        content::resetProcessState();
        prefs().setInt(PrefsKeys::TotalCoins, 40);
        prefs().setInt(PrefsKeys::TOTAL_COIN, 7);
        load(scene);
        // No shell popup here, and the screen waits for the run's end.
        for (const char* shell : {"Endpopup", "black", "Label - End Score"})
            EXPECT_EQ(engine.findActive(shell), nullptr);
        EXPECT_EQ(screen(), nullptr);
        ASSERT_NO_FATAL_FAILURE(crash());
        const int coins = GamePlayController::collectedCoinsCounts;
        EXPECT_GT(coins, 0);
        seconds(1.9f);
        EXPECT_EQ(screen(), nullptr);
        seconds(0.2f);
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(engine.findActive("NEW"), nullptr);
        // The controls that would sit over it are gone; the run's score and coins stay.
        for (const char* control : {"Brake", "Nitro", "CameraView", "Speedometer"})
            EXPECT_EQ(engine.findActive(control), nullptr);
        EXPECT_NE(engine.findActive("Label - Score"), nullptr);
        EXPECT_NE(engine.findActive("money"), nullptr);
        EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 40 + coins);
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 7);

        ASSERT_NO_FATAL_FAILURE(waitForButtons());
        vt::Camera& camera = *named("EndScreen Camera").get<vt::Camera>();
        for (const char* name : {"PlayAgainButton", "MainMenuButton", "FbButton"}) {
            vt::SceneObject& button = named(name);
            ASSERT_NE(button.get<vt::Renderer>(), nullptr) << name;
            const auto hit = pickButton(engine, &camera, screenPoint(camera, button));
            ASSERT_TRUE(hit.has_value()) << name;
            EXPECT_EQ(pickedName(*hit), name);
        }
        EXPECT_EQ(named("CoinsText").get<vt::Text3D>()->text, std::to_string(coins));
    }
}

TEST_F(RideKitEndScreen, ItsButtonsRideAgainShareAndLeave) {
    const std::filesystem::path shares = std::filesystem::temp_directory_path() / "velotrax-kit-end-screen-shares";
    std::filesystem::remove_all(shares);
    engine.module<vt::PlatformServices>().shareSheet().setDirectory(shares);
    load("NightGameplay");
    ASSERT_NO_FATAL_FAILURE(crash());
    const int coins = GamePlayController::collectedCoinsCounts;
    EXPECT_TRUE(MCAdNetworkManager::Instance().skipsNextFullScreenRequest());
    ASSERT_NO_FATAL_FAILURE(waitForButtons());
    // The buttons' arrival asked for the full-screen advert (the first request of a process shows none).
    EXPECT_EQ(EndScoreDisplayer::showFullScreenAd.subscriberCount(), 1u);
    EXPECT_FALSE(MCAdNetworkManager::Instance().skipsNextFullScreenRequest());

    tapButton("FbButton", "EndScreen Camera");
    frames(2);
    EXPECT_EQ(logged("Share Result = Shared"), 1);
    std::ifstream saved(shares / "0.txt");
    std::stringstream words;
    words << saved.rdbuf();
    EXPECT_NE(words.str().find(std::to_string(10 * coins)), std::string::npos) << words.str();
    EXPECT_EQ(engine.sceneName(), "NightGameplay");

    tapButton("PlayAgainButton", "EndScreen Camera");
    EXPECT_EQ(engine.sceneName(), "NightGameplay");
    EXPECT_FALSE(GamePlayController::isGameEnded);
    EXPECT_EQ(screen(), nullptr);
    seconds(3.5f);
    ASSERT_NO_FATAL_FAILURE(crash());
    ASSERT_NO_FATAL_FAILURE(waitForButtons());
    tapButton("MainMenuButton", "EndScreen Camera");
    EXPECT_EQ(engine.sceneName(), "MainMenu");
    EXPECT_EQ(EndScoreDisplayer::showFullScreenAd.subscriberCount(), 0u);
    std::filesystem::remove_all(shares);
}

TEST_F(RideKitEndScreen, EachEnvironmentRidesTheChosenBike) {
    struct Case {
        int index;
        bool owned;
        int ridden;
    };
    const auto& bikes = content::highwayValues().bikes;
    for (Case c : {Case{0, false, 0}, Case{3, true, 3}, Case{5, true, 5}, Case{3, false, 0}}) {
        SCOPED_TRACE(c.index);
        content::resetProcessState();
        prefs().eraseAll();
        // The shell's own choice is not the ride kit's.
        prefs().setInt(PrefsKeys::SELECTED_CAR, 2);
        if (c.owned) prefs().setInt("isBIKE" + std::to_string(c.index) + "Purchased", 1);
        BIKESelection::BIKEIndex = c.index;
        load("UrbanGameplay");
        ASSERT_NE(controller().playerObj, nullptr);
        EXPECT_EQ(controller().playerObj->name(), bikes[std::size_t(c.ridden)].templateName);
        EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR), 2);
    }
}

}  // namespace
}  // namespace velotrax::testing
