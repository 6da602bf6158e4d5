// Scenario tests of the shell's panels through the real "Game" scene: buying and choosing
// vehicles, the rewarded video's 50 coins once per opening of the items panel, the settings
// switches with their stored values and volumes, and the screenshot key.
#include <filesystem>
#include <set>

#include "shell_fixture.h"

#include "shell/takeScreenShot.h"

namespace velotrax::testing {
namespace {

// Bikes are numbered from one in button and picture names but from zero in the store, so btn_use3
// stands for CAR_ARRAY(2), SELECTED_CAR 2, the picture car3 and bikes[2]. Keep the two countings
// apart when adding a case.
TEST_F(ShellGame, VehiclesAreBoughtWhenAffordableAndChosenFreeWhenOwned) {
    struct Case {
        int coins;
        bool bought;
    };
    for (Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.coins);
        resetRideStatics();
        // The balance goes into the store before the scene loads, and the panel must then show it.
        // The two amounts lie either side of the price: 999 buys nothing and stays 999, while 1000
        // buys vehicle 2 and leaves 0.
        prefs().setInt(PrefsKeys::TOTAL_COIN, c.coins);
        loadGame();
        frames(1);
        tap("btn_items");
        EXPECT_EQ(textOf("Label - Coin2"), std::to_string(c.coins));
        EXPECT_FALSE(shown("btn_start"));
        tap("btn_use3");
        EXPECT_EQ(shown("Items"), !c.bought) << "a vehicle out of reach leaves the panel open";
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), c.bought ? 0 : c.coins);
        EXPECT_EQ(prefs().getInt(PrefsKeys::CAR_ARRAY(2)), c.bought ? 1 : 0);
        EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR), c.bought ? 2 : 0);
        // The refused case stops here with the panel still open; the next pass loads the scene
        // afresh, so nothing has to be closed.
        if (!c.bought) continue;
        EXPECT_TRUE(shown("btn_start"));
        EXPECT_EQ(spriteOf("penguin"), "car3");
        tap("btn_start");
        EXPECT_EQ(bike().name(), values.bikes[2].templateName);
    }

    // Back on the title with vehicle 2 owned: its button sits on the owned row and shows chosen;
    // choosing vehicle 0 again is free.
    loadGame();
    frames(1);
    tap("btn_items");
    EXPECT_EQ(spriteOf("btn_use3"), "selected");
    // An owned vehicle's button sits at y -13, while an unowned one in the same row sits at -35.
    // Vehicle 5 was not bought either, and its button in the lower row sits at -179.
    EXPECT_EQ(named("btn_use3").localPosition().y, -13.0f);
    EXPECT_EQ(spriteOf("btn_use1"), "select_English");
    EXPECT_EQ(spriteOf("btn_use2"), "buy_English");
    EXPECT_EQ(named("btn_use2").localPosition().y, -35.0f);
    EXPECT_EQ(named("btn_use6").localPosition().y, -179.0f);
    tap("btn_use1");
    EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR), 0);
    // The purchase above emptied the wallet, so choosing vehicle 0 at a balance of 0 shows that an
    // owned vehicle needs no coins.
    EXPECT_EQ(manager().iTotalCoin, 0);
    EXPECT_EQ(spriteOf("penguin"), "car1");
    tap("btn_items");
    tap("btn_items_close");
    EXPECT_TRUE(shown("btn_start"));
    EXPECT_FALSE(shown("Items"));
}

// Each price reads in the gap under its vehicle's picture: not over the wheels, and not under the
// buy button, in either row.
TEST_F(ShellGame, PricesSitBetweenThePictureAndTheBuyButton) {
    loadGame();
    frames(1);
    tap("btn_items");
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        vt::SceneObject& car = named("car picture " + std::to_string(i));
        const vt::UiRect picture = car.get<vt::Widget>()->canvasRect();
        // The label is looked up under its own picture, because all six pictures have a child of
        // this name and a search of the whole scene could not tell them apart.
        const vt::UiRect price = car.findChild("Label - Price")->get<vt::Widget>()->canvasRect();
        const vt::UiRect buy = named("btn_use" + std::to_string(i)).get<vt::Widget>()->canvasRect();
        // Canvas y grows upwards, so the price's top edge must not rise above the picture's bottom
        // edge.
        EXPECT_LE(price.max.y, picture.min.y);
        // Vehicle 0 is owned from the first launch, so its button has no buy position to check;
        // the gap is tested from the second vehicle on.
        if (i > 1) {
            EXPECT_GE(price.min.y, buy.max.y) << "vehicle " << i << " is not owned";
        }
        EXPECT_GE(price.max.y - price.min.y, 20.0f) << "room for the figures";
    }
}

TEST_F(ShellGame, TheRewardedVideoPaysFiftyOncePerOpeningOfTheItemsPanel) {
    // Two wallets have nearly the same key. They start at different amounts, 20 and 7, so a reward
    // paid into the wrong one shows up in the checks.
    prefs().setInt(PrefsKeys::TOTAL_COIN, 20);
    prefs().setInt(PrefsKeys::TotalCoins, 7);
    loadGame();
    seconds(1);  // the advert networks load
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        tap("btn_items");
        ASSERT_TRUE(shown("btn_video"));
        tap("btn_video");
        frames(1);
        const vt::ServiceOverlay* video = services().topOverlay();
        ASSERT_TRUE(video && video->isFullScreenAdvert());
        // Watched to the end: the stand-ins run on real time.
        for (int i = 0; i < 6 * 60 && !services().topOverlay()->watchedToEnd(); ++i) frames(1);
        services().closeOverlay();
        frames(2);
        // The store carries over from one opening to the next, so the total is 70 after the first
        // reward and 120 after the second.
        const int expected = 20 + 50 * opening;
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), expected);
        EXPECT_EQ(textOf("Label - Coin2"), std::to_string(expected));
        EXPECT_FALSE(shown("btn_video")) << "one reward per opening";
        // The extra frames would reveal a reward that is paid again on each later frame.
        frames(10);
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), expected) << "paid once";
        // Closing the panel ends this opening; the next pass requires the video button to be back.
        tap("btn_items_close");
    }
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 7) << "the ride kit's wallet is another total";
}

TEST_F(ShellGame, TheSwitchesStoreTheirStateAndSetTheVolumes) {
    loadGame();
    frames(1);
    tap("btn_settings");
    // These references belong to the scene loaded now. After the second load the sources are
    // looked up by name again.
    vt::AudioSource& music = *named("MusicSource").get<vt::AudioSource>();
    vt::AudioSource& sound = *named("SoundController").get<vt::AudioSource>();

    tap("toggle_on");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt(PrefsKeys::MUSIC, -1), 0);
    EXPECT_EQ(music.volume(), 0.0f);
    EXPECT_TRUE(music.isPlaying()) << "off is silent, not stopped";
    EXPECT_EQ(named("toggle_on").localPosition().x, -19.0f);
    EXPECT_EQ(spriteOf("toggle_on"), "toggle_off_en");
    EXPECT_EQ(spriteOf("toggle_on bg"), "off_bg@sprite");
    // The tap helper insists that the background itself is hit, so the offset must land where the
    // knob, now on the left, does not cover it.
    tap("toggle_on bg", {35, 0});  // the background beside the knob flips the switch too
    EXPECT_EQ(prefs().getInt(PrefsKeys::MUSIC, -1), 1);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f);
    EXPECT_EQ(spriteOf("toggle_on"), "toggle_on_en");

    tap("toggle_on2");
    EXPECT_EQ(prefs().getInt(PrefsKeys::SOUND, -1), 0);
    EXPECT_EQ(sound.volume(), 0.0f);
    EXPECT_FALSE(manager().bSound);
    tap("btn_settings_close");
    EXPECT_TRUE(shown("btn_start"));

    // The next load draws the stored state.
    loadGame();
    frames(1);
    EXPECT_EQ(named("SoundController").get<vt::AudioSource>()->volume(), 0.0f);
    tap("btn_settings");
    // Music was switched off and on again, so its knob is back at 19; sound was left off, so its
    // knob stays at -19.
    EXPECT_EQ(named("toggle_on").localPosition().x, 19.0f);
    EXPECT_EQ(named("toggle_on2").localPosition().x, -19.0f);
    EXPECT_EQ(spriteOf("toggle_on2"), "toggle_off_en");
}

TEST_F(ShellGame, ThreePressesOfGWriteThreeNumberedScreenshots) {
    const std::filesystem::path home = std::filesystem::path(std::getenv("VT_TEST_DATA") ? std::getenv("VT_TEST_DATA")
                                                                                         : "/tmp") /
                                       "shell_screenshots";
    // The file set is compared exactly below, so pictures left by an earlier run would fail the
    // test.
    std::filesystem::remove_all(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    loadGame();
    for (int i = 0; i < 3; ++i) {
        // Press and release each get a frame of their own, so the next press counts as a new one.
        input().pressKey(vt::Key::G);
        frames(1);
        input().releaseKey(vt::Key::G);
        frames(1);
    }
    // The stored number is the one the next picture would take: files 0, 1 and 2 leave it at 3.
    EXPECT_EQ(prefs().getInt(PrefsKeys::number), 3);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(takeScreenShot::screenshotDirectory()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"ScreenShot-640X1136-0.png", "ScreenShot-640X1136-1.png",
                                             "ScreenShot-640X1136-2.png"}));
    ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace velotrax::testing
