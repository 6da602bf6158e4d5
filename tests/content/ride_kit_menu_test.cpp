// The ride kit's "MainMenu" scene as the player meets it: every button of every panel is hit by a
// ray from the menu's camera through its centre and clears the advert banner's band, on a portrait
// and on a wider screen; taps walk the flow with exactly one panel up at a time, through a
// purchase and the out-of-coins detour, to the loading spinner, which loads the chosen
// environment, ridden on the chosen bike.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ride_kit_fixture.h"
#include "content/ride_values.h"
#include "menus/BIKESelection.h"
#include "menus/ButtonPick.h"
#include "menus/levelSelection.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/services/service_overlay.h"
#include "platform/ui/text3d.h"
#include "ride/GamePlayController.h"
#include "shell/PrefsKeys.h"

namespace velotrax::testing {
namespace {

class RideKitMenu : public RideKit {
protected:
    // Any object of the scene by name, shown or not.
    vt::SceneObject& anyNamed(const std::string& name) {
        for (auto& o : engine.objects())
            if (o && !o->isBeingDestroyed() && o->name() == name) return *o;
        throw std::runtime_error("no object named " + name);
    }
    void showOnly(const std::string& panel) {
        for (const std::string& name : menuPanels()) anyNamed(name).setActive(name == panel);
        frames(1);
    }
    std::string text(const std::string& name) { return named(name).get<vt::Text3D>()->text; }
    vt::Camera& camera() { return *named("UI Camera").get<vt::Camera>(); }
};

using Panels = std::vector<std::string>;

TEST_F(RideKitMenu, EveryButtonIsHitThroughItsCentreFromThePanelsCamera) {
    struct PanelButtons {
        const char* panel;
        std::vector<const char*> buttons;
    };
    const PanelButtons table[] = {
        {"MainMenuPanel", {"Play", "Store", "more", "RateUs", "Quit"}},
        {"BIKESelectionPanel", {"next", "previous", "play", "buyBIKE", "wwq"}},
        {"BuyPopUp", {"YES", "NO"}},
        {"LevelSelectionPanel", {"highway", "city", "NightCity", "UrbanCity", "BACK", "dayLight", "Sunny"}},
        {"StorePanel", {"BuyNitrous", "BuyMagnet", "BackBtn", "OkayBtn"}},
        {"FreeCoinsPanel", {"Download", "BACK"}},
        {"OutOfCoinsPanel", {"FreeCoins", "BACK"}},
    };
    load("MainMenu");
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{640, 1136}, Screen{540, 960}, Screen{1400, 1136}}) {
        engine.module<vt::RenderWorld>().setScreenSize(screen.width, screen.height);
        for (const PanelButtons& row : table) {
            showOnly(row.panel);
            for (const char* name : row.buttons) {
                SCOPED_TRACE(std::string(row.panel) + " / " + name + " at " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height));
                // "play" and "buyBIKE" share a place; only one of them is up at a time.
                if (std::string(name) == "play" || std::string(name) == "buyBIKE") {
                    anyNamed("play").setActive(std::string(name) == "play");
                    anyNamed("buyBIKE").setActive(std::string(name) == "buyBIKE");
                    frames(1);
                }
                vt::SceneObject& button = named(name);
                ASSERT_NE(button.get<vt::BoxCollider>(), nullptr);
                ASSERT_NE(button.get<vt::Renderer>(), nullptr);
                const vt::Vec2 at = screenPoint(camera(), button);
                EXPECT_GT(at.x, 0);
                EXPECT_LT(at.x, float(screen.width));
                EXPECT_GT(at.y, 0);
                EXPECT_LT(at.y, float(screen.height));
                const auto hit = pickButton(engine, &camera(), at);
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(pickedName(*hit), name);
                // Its box's foot clears the bottom advert banner, which takes every tap there.
                const vt::BoxCollider& box = *button.get<vt::BoxCollider>();
                const vt::Vec3 foot = button.localToWorld() * vt::Vec4(box.centre() - vt::Vec3(0, box.size().y / 2, 0), 1);
                EXPECT_GT(camera().worldToScreenPoint(foot).y, float(screen.height) * 100 / vt::kServiceCanvasHeight);
            }
        }
    }
}

TEST_F(RideKitMenu, TapsWalkThroughAPurchaseToTheChosenEnvironmentOnePanelAtATime) {
    prefs().setInt(PrefsKeys::TotalCoins, 1500);
    load("MainMenu");
    EXPECT_EQ(activePanels(), Panels{"MainMenuPanel"});
    EXPECT_EQ(engine.findActive("WalletBadge"), nullptr);

    // The press clicks; the release opens bike selection, where the wallet shows the stored coins.
    vt::Input& input = engine.module<vt::Input>();
    const vt::Vec2 play = screenPoint(camera(), named("Play"));
    input.pressPointer(play);
    frames(1);
    EXPECT_EQ(named("FxSource0").get<vt::AudioSource>()->oneShotCount(), 1);
    input.releasePointer(play);
    frames(1);
    EXPECT_EQ(activePanels(), Panels{"BIKESelectionPanel"});
    EXPECT_EQ(text("CoinsText"), "1500");
    EXPECT_EQ(text("ModelText"), "MODEL : Hunter ");

    tapButton("next");
    EXPECT_EQ(BIKESelection::BIKEIndex, 1);
    EXPECT_EQ(text("ModelText"), "MODEL : Eagle");
    EXPECT_NE(engine.findActive("BIKE1"), nullptr);
    EXPECT_EQ(engine.findActive("BIKE0"), nullptr);
    EXPECT_EQ(engine.findActive("play"), nullptr);

    tapButton("buyBIKE");
    EXPECT_EQ(activePanels(), Panels{"BuyPopUp"});
    EXPECT_EQ(text("CostText"), " 1000");
    tapButton("YES");
    EXPECT_EQ(activePanels(), Panels{"BIKESelectionPanel"});
    EXPECT_EQ(prefs().getInt("isBIKE1Purchased"), 1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 500);
    EXPECT_EQ(text("CoinsText"), "500");

    tapButton("play");
    EXPECT_EQ(activePanels(), Panels{"LevelSelectionPanel"});
    tapButton("city");
    EXPECT_EQ(activePanels(), Panels{"LoadingSpinPanel"});
    EXPECT_EQ(levelSelection::levelName, "cityGameplay");

    // The spinner loads it in the background a second later.
    for (int i = 0; i < 180 && engine.sceneName() != "cityGameplay"; ++i) frames(1);
    ASSERT_EQ(engine.sceneName(), "cityGameplay");
    frames(2);
    GamePlayController* run = named("GameController").get<GamePlayController>();
    ASSERT_NE(run->playerObj, nullptr);
    EXPECT_EQ(run->playerObj->name(), content::highwayValues().bikes[1].templateName);
}

TEST_F(RideKitMenu, EachPanelLeadsBackOnePanelAtATime) {
    prefs().setInt(PrefsKeys::TotalCoins, 999);
    load("MainMenu");
    struct Step {
        const char* button;
        Panels after;
    };
    const Step walk[] = {
        {"Store", {"StorePanel"}},
        {"BackBtn", {"MainMenuPanel"}},
        {"Play", {"BIKESelectionPanel"}},
        {"next", {"BIKESelectionPanel"}},
        {"buyBIKE", {"OutOfCoinsPanel"}},
        {"FreeCoins", {"FreeCoinsPanel"}},
        {"Download", {"FreeCoinsPanel"}},
        {"BACK", {"BIKESelectionPanel"}},
        {"buyBIKE", {"OutOfCoinsPanel"}},
        {"BACK", {"BIKESelectionPanel"}},
        {"buyBIKE", {"OutOfCoinsPanel"}},
        {"BACK", {"BIKESelectionPanel"}},
        {"previous", {"BIKESelectionPanel"}},
        {"play", {"LevelSelectionPanel"}},
        {"dayLight", {"LevelSelectionPanel"}},
        {"BACK", {"BIKESelectionPanel"}},
    };
    for (const Step& s : walk) {
        SCOPED_TRACE(s.button);
        tapButton(s.button);
        EXPECT_EQ(activePanels(), s.after);
    }
    // Nothing was bought on the way, and the back key leaves bike selection for the main menu.
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 999);
    EXPECT_FALSE(prefs().hasKey("isBIKE1Purchased"));
    vt::Input& input = engine.module<vt::Input>();
    input.pressKey(vt::Key::Escape);
    frames(1);
    input.releaseKey(vt::Key::Escape);
    frames(1);
    EXPECT_EQ(activePanels(), Panels{"MainMenuPanel"});
}

TEST_F(RideKitMenu, TheShopSellsFromTheSameWallet) {
    prefs().setInt(PrefsKeys::TotalCoins, 1400);
    load("MainMenu");
    tapButton("Store");
    EXPECT_EQ(text("CoinsText"), "1400");
    EXPECT_EQ(text("NitrousCountTxt"), "0");
    tapButton("BuyNitrous");
    tapButton("BuyMagnet");
    EXPECT_EQ(text("NitrousCountTxt"), "1");
    EXPECT_NE(engine.findActive("MagnetPower1"), nullptr);
    EXPECT_EQ(engine.findActive("MagnetPower2"), nullptr);
    EXPECT_EQ(text("CoinsText"), "200");
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 200);
}

}  // namespace
}  // namespace velotrax::testing

namespace velotrax::testing {
namespace {

// The menu's developer keys pay the wallet; the shell's screenshot key (also G) is not in these
// scenes, so neither key leaves a picture behind.
TEST_F(RideKitMenu, TheDeveloperKeysPayTheWalletAndTakeNoScreenshot) {
    const char* scratch = std::getenv("VT_TEST_DATA");
    const std::filesystem::path data =
        (scratch ? std::filesystem::path(scratch) : std::filesystem::temp_directory_path()) / "kit-dev-keys";
    std::filesystem::remove_all(data);
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    load("MainMenu");
    vt::Input& input = engine.module<vt::Input>();
    const auto press = [&](vt::Key key) {
        input.pressKey(key);
        frames(1);
        input.releaseKey(key);
        frames(1);
    };
    press(vt::Key::G);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 1000);
    tapButton("Play");
    press(vt::Key::P);
    press(vt::Key::G);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 1000 + 999999 + 1000);
    EXPECT_EQ(text("CoinsText"), "1001999");
    EXPECT_FALSE(std::filesystem::exists(data / "velotrax" / "screenshots"));
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::number));
    saved ? setenv("XDG_DATA_HOME", saved->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace velotrax::testing
