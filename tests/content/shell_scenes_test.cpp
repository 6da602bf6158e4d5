// The scenes around "Game": the logo's timeline that opens the game, the loading screen's picture
// per language, and the showcase's way in (settings) and its ways back.
#include "shell_fixture.h"

#include "platform/ui/state_animation.h"
#include "shell/Messages.h"

namespace velotrax::testing {
namespace {

TEST_F(ShellGame, TheLogoFadesInShowsItsCaptionFadesOutAndLoadsGame) {
    EXPECT_EQ(content::firstPlayableScene(), content::kLogoScene);
    ASSERT_TRUE(engine.loadSceneNow(content::firstPlayableScene()));
    vt::StateAnimation& logo = *named("Logo Panel").get<vt::StateAnimation>();
    frames(1);
    EXPECT_EQ(logo.currentState(), "Panel Open");
    auto until = [&](double t) {
        while (engine.time().gameTime + 1e-6 < t) frames(1);
    };
    until(0.45);
    EXPECT_FALSE(shown("Label - Maker"));
    until(0.55);
    EXPECT_TRUE(shown("Label - Maker"));
    until(2.75);
    EXPECT_EQ(logo.currentState(), "Panel Open");
    until(2.85);
    EXPECT_EQ(logo.currentState(), "Panel Close");
    until(2.95);
    EXPECT_FALSE(shown("Loading Anim"));
    until(3.05);
    EXPECT_TRUE(shown("Loading Anim"));
    EXPECT_EQ(engine.sceneName(), content::kLogoScene) << "the load runs in the background";
    for (int i = 0; i < 30 && engine.sceneName() != content::kShellScene; ++i) frames(1);
    ASSERT_EQ(engine.sceneName(), content::kShellScene);
    frames(1);
    EXPECT_TRUE(shown("btn_start"));
    EXPECT_EQ(engine.time().timeScale, 0.0f);
}

// Nothing draws headless, so from the logo to the ride no shell picture is painted; a drawer's
// ask paints those its list shows. (Pictures are shared by the process: only those still
// unpainted when the test starts are watched.)
TEST_F(ShellGame, NoPictureIsPaintedUntilSomethingDrawsIt) {
    std::vector<std::pair<std::string, const vt::LazyPicture*>> unpainted;
    for (const auto& [name, info] : ui().atlas().sprites())
        if (info.picture && !info.picture->painted()) unpainted.emplace_back(name, info.picture.get());
    EXPECT_FALSE(unpainted.empty()) << "the shell's pictures wait for a drawer";
    ASSERT_TRUE(engine.loadSceneNow(content::firstPlayableScene()));
    for (int i = 0; i < 300 && !shown("btn_start"); ++i) frames(1);
    ASSERT_TRUE(shown("btn_start"));
    tap("btn_start");
    seconds(2);
    for (const auto& [name, picture] : unpainted) EXPECT_FALSE(picture->painted()) << name;

    int pictures = 0;
    for (const vt::UiDrawItem& item : ui().drawList()) {
        if (!item.sprite) continue;
        ++pictures;
        EXPECT_NE(item.sprite->image(), nullptr) << item.widget->object().name();
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(ShellGame, TheLoadingScreenShowsItsPictureInTheLanguageAndLeadsToGame) {
    vt::setDeviceLanguageOverride("Turkish");
    ASSERT_TRUE(engine.loadSceneNow(content::kLoadingScene));
    frames(1);
    EXPECT_EQ(spriteOf("loading"), "loading_Turkish");
    EXPECT_NE(ui().atlas().find("loading_Turkish"), nullptr);
    for (int i = 0; i < 30 && engine.sceneName() != content::kShellScene; ++i) frames(1);
    EXPECT_EQ(engine.sceneName(), content::kShellScene);
    EXPECT_EQ(logged("Loading done"), 1);
}

// The second menu flow needs no command line: the settings panel opens its splash, time running.
TEST_F(ShellGame, TheBikesAndRoadsFlowOpensFromSettings) {
    loadGame();
    frames(1);
    tap("btn_settings");
    tap("btn_ride_kit");
    frames(1);
    EXPECT_EQ(engine.sceneName(), "Splash");
    EXPECT_EQ(engine.time().timeScale, 1.0f) << "the settings panel's frozen clock runs again";
}

TEST_F(ShellGame, TheShowcaseOpensFromSettingsAndEveryPartLeadsBack) {
    loadGame();
    frames(1);
    tap("btn_settings");
    tap("btn_showcase");
    frames(1);
    ASSERT_EQ(engine.sceneName(), "01_Title");
    EXPECT_EQ(engine.time().timeScale, 1.0f) << "the shell's frozen clock runs again";
    for (const char* button : {"btn_play", "btn_stage", "btn_endpopup", "btn_animation"}) {
        SCOPED_TRACE(button);
        frames(1);
        tap(button);
        frames(1);
        EXPECT_NE(engine.sceneName(), "01_Title");
        // The banner advert fills the canvas's bottom 100 units; the way back sits above it.
        EXPECT_GE(named("btn_back_title").get<vt::Widget>()->canvasRect().min.y, 100.0f);
        seconds(1);
        tap("btn_back_title");
        frames(1);
        EXPECT_EQ(engine.sceneName(), "01_Title");
    }
    frames(1);
    tap("btn_game");
    frames(2);
    EXPECT_EQ(engine.sceneName(), content::kShellScene);
    EXPECT_TRUE(shown("btn_start"));
}

TEST_F(ShellGame, TheBadgeShowcaseCountsItsItemsDown) {
    ASSERT_TRUE(engine.loadSceneNow("03_Stage"));
    frames(2);
    tap("menu03_message");
    seconds(1);
    ASSERT_TRUE(shown("heart_normal"));
    const Messages& messages = *named("Messages").get<Messages>();
    tap("heart_normal");
    EXPECT_EQ(messages.unreadCount(), 1);
    EXPECT_EQ(spriteOf("Message Badge"), "message_alram_01@sprite");
    EXPECT_TRUE(shown("heart_normal read"));
    tap("heart_normal");  // read again: counts again
    frames(1);
    EXPECT_EQ(messages.unreadCount(), 0);
    EXPECT_FALSE(shown("Message Badge"));
}

}  // namespace
}  // namespace velotrax::testing
