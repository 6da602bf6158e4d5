// The shell scene's script, its buttons and the settings toggles, on a small "Game" scene that
// carries every widget by the names the script looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/services/platform_services.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "ride/GamePlayController.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/GameScript.h"
#include "shell/ItemsClick.h"
#include "shell/ItemsCloseClick.h"
#include "shell/MainManager.h"
#include "shell/MoreClick.h"
#include "shell/PauseClick.h"
#include "shell/PrefsKeys.h"
#include "shell/RestartClick.h"
#include "shell/ResumeClick.h"
#include "shell/SettingsClick.h"
#include "shell/SettingsCloseClick.h"
#include "shell/StartClick.h"
#include "shell/ToggleButton.h"
#include "shell/UseClick.h"
#include "shell/VideoClick.h"

namespace velotrax {
namespace {

// Loads a hand-built "Game" scene into a headless engine, lets its scripts run, and checks the
// outcome in the widgets, the preferences and the log. start() sets the device language, loads the
// scene, steps one frame and takes hold of the manager, so a test must store its preferences
// before calling it. Clicks go straight to an object's script by name. The manager outlives a
// scene load while the widgets are replaced, which is why widgets are looked up afresh by name and
// the process-wide state is reset around each test.
constexpr float kFrame = 1.0f / 60.0f;

void resetAll() {
    MainManager::resetProcessState();
    MCAdNetworkManager::resetProcessState();
    MCVideoAdsManager::resetProcessState();
    MCGameServicesManager::resetProcessState();
    GamePlayController::resetProcessState();
}

// 4410 samples at 44100 per second last 0.1 s, so a source that must keep playing over many frames
// has to loop.
vt::SharedClip tone(const char* name) { return vt::AudioClip::fromFloat(name, std::vector<float>(4410, 0.1f), 44100, 1); }

// Builds the shell scene as content would: every object active, panels holding their buttons.
void buildGameScene(vt::Engine& e) {
    auto make = [&](const char* name, vt::SceneObject* parent = nullptr) -> vt::SceneObject& {
        return e.createObject(name, parent);
    };
    auto label = [&](const char* name, const char* text, vt::SceneObject* parent = nullptr) {
        make(name, parent).add<vt::Label>(text);
    };
    auto sprite = [&](const char* name, const char* picture, vt::SceneObject* parent = nullptr) -> vt::SceneObject& {
        vt::SceneObject& o = make(name, parent);
        o.add<vt::Sprite>(picture);
        return o;
    };

    // The clip is set here because the script hands it on: the first-launch test expects the
    // manager to hold an end sound.
    make("Game Script").add<GameScript>().EndSound = tone("end");
    make("black");
    sprite("title", "menu_en");
    sprite("btn_start", "start_en").add<StartClick>();
    sprite("penguin", "car1");
    make("Infopopup");
    label("Label - Info Text", "Tilt to steer");
    sprite("info 1", "frame_scene");
    label("Label - Score", "");
    label("Label - Score Text", "Score");
    sprite("pause", "pause").add<PauseClick>();
    make("btn_play").add<ResumeClick>();
    make("btn_replay").add<RestartClick>();
    vt::SceneObject& endpopup = make("Endpopup");
    label("Label - End Score", "", &endpopup);
    label("Label - Best Score", "", &endpopup);
    label("Label - Highscore", "High score", &endpopup);
    make("fx_effect", &endpopup);
    sprite("03_play", "share_scene", &endpopup);

    vt::SceneObject& items = make("Items");
    label("Label - Coin2", "", &items);
    make("items_close", &items).add<ItemsCloseClick>();
    sprite("btn_video", "video_en", &items).add<VideoClick>();
    // Tags count from 1 while vehicles count from 0: "Use3" is vehicle 2. The buttons start at x
    // 0, 100, 200 and again 0, 100, 200, all at y 0, so any other height found later was set by
    // the scripts.
    for (int i = 0; i < 6; ++i) {
        vt::SceneObject& b = sprite(("btn_use" + std::to_string(i + 1)).c_str(), "", &items);
        b.setTag("Use" + std::to_string(i + 1));
        b.setLocalPosition({100.0f * (i % 3), 0, 0});
        b.add<UseClick>();
    }

    vt::SceneObject& settings = make("Settings");
    sprite("settings_bg", "settings_en@sprite", &settings);
    make("settings_close", &settings).add<SettingsCloseClick>();
    const char* knobs[] = {"toggle_on", "toggle_on2"};
    const char* backs[] = {"toggle_bg", "toggle_bg2"};
    // Type 0 is the music switch and type 1 the sound switch; the toggle tests rely on "toggle_on"
    // and "toggle_on2" being in that order.
    for (int type = 0; type < 2; ++type) {
        vt::SceneObject& bg = sprite(backs[type], "on_bg@sprite", &settings);
        vt::SceneObject& knob = sprite(knobs[type], "toggle_on_en", &bg);
        // An x of exactly 19 is what the toggle reads as on, so both knobs are placed in the on
        // position.
        knob.setLocalPosition({19, -1, 0});
        ToggleButton& toggle = knob.add<ToggleButton>();
        // The toggle repaints this background as well as its own knob, so it needs the link to its
        // parent.
        toggle.toggleBg = bg;
        toggle.type = type;
    }

    sprite("btn_settings", "settings").add<SettingsClick>();
    sprite("btn_items", "change_en").add<ItemsClick>();
    vt::SceneObject& money = make("money");
    label("Label - Coin", "", &money);
    make("Tutorial");
    make("btn_more").add<MoreClick>();

    // Nothing plays the source here, so a test that finds it playing knows the start-up did it.
    vt::AudioSource& music = make("MusicSource").add<vt::AudioSource>();
    music.setClip(tone("music"));
    music.setLoop(true);
    make("SoundController").add<vt::AudioSource>();
    // Present for the lookup; its own start needs a camera and bikes this scene does not have.
    make("GameController").add<GamePlayController>().setEnabled(false);
}

class ShellSceneTest : public ::testing::Test {
protected:
    // The old process state goes first, and the scene is registered before any test can load it by
    // name.
    ShellSceneTest() {
        resetAll();
        vt::setLogToStderr(false);
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        engine.scenes().add("Game", buildGameScene);
    }
    ~ShellSceneTest() override {
        // The sink writes into this object's lines, so it has to be gone before they are
        // destroyed.
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        vt::setDeviceLanguageOverride(std::nullopt);
        // A test's opener may refer to that test's local variables, which no longer exist at this
        // point.
        vt::setUrlOpener(nullptr);
        resetAll();
    }

    // Loads "Game" on a device of this language and runs its first frame.
    void start(const char* language = "English") {
        // The override must come before the load, because the script localises the scene during
        // its first frame.
        vt::setDeviceLanguageOverride(std::string(language));
        engine.loadSceneNow("Game");
        frames(1);
        mm = &MainManager::Instance();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Finds hidden objects too, unlike the script's own lookup by name. Objects on their way out
    // are skipped, since a reload brings new ones with the same names. A wrong name throws and
    // fails the test instead of handing back a bad reference.
    vt::SceneObject& obj(std::string_view name) {
        for (auto& o : engine.objects())
            if (o && !o->isBeingDestroyed() && o->name() == name) return *o;
        throw std::runtime_error("no object " + std::string(name));
    }
    // Calls the script directly, with no pointer involved, so neither the position of a widget nor
    // what covers it matters.
    void click(std::string_view name) { obj(name).sendByName("OnClick"); }
    // The object must carry a sprite, as the result is used unchecked; the label and audio source
    // helpers below ask the same of theirs.
    std::string spriteOf(std::string_view name) { return obj(name).get<vt::Sprite>()->spriteName; }
    vt::Label& labelOf(std::string_view name) { return *obj(name).get<vt::Label>(); }
    vt::AudioSource& source(std::string_view name) { return *obj(name).get<vt::AudioSource>(); }
    bool active(std::string_view name) { return obj(name).activeSelf(); }
    vt::PreferencesStore& prefs() { return engine.module<vt::Preferences>().store(); }
    vt::PlatformServices& services() { return engine.module<vt::PlatformServices>(); }
    // Counts whole lines, not parts of them.
    int count(std::string_view line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    // Empty when no banner is on screen, so one comparison checks both that a banner is up and
    // that it has the right size.
    std::optional<vt::BannerSize> bannerSize() {
        auto banner = services().advertNetwork().bannerOnScreen();
        return banner ? std::optional(banner->size()) : std::nullopt;
    }

    vt::Engine engine;
    MainManager* mm = nullptr;
    std::vector<std::string> lines;
    int sink = 0;
};

TEST_F(ShellSceneTest, FirstLaunchOnAnEmptyStoreShowsTheTitleWithDefaults) {
    start();
    // Game time stands still on the title screen, though the engine goes on stepping frames.
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_EQ(mm->iHighScore, 0);
    EXPECT_EQ(mm->iTotalCoin, 0);
    EXPECT_EQ(mm->iSelectedCar, 0);
    EXPECT_EQ(mm->CarArray, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(mm->bMusic);
    EXPECT_TRUE(mm->bSound);
    EXPECT_FLOAT_EQ(source("MusicSource").volume(), 0.5f);
    EXPECT_TRUE(source("MusicSource").isPlaying());
    EXPECT_FLOAT_EQ(source("SoundController").volume(), 1.0f);
    // A missing key counts as on, but is logged differently from a stored 1, which gives "MUSIC
    // ON".
    EXPECT_EQ(count("MUSIC NOT EXIST"), 1);
    EXPECT_EQ(count("SOUND NOT EXIST"), 1);
    // The first word is the sound switch and the second the music switch.
    EXPECT_EQ(count("Check Sound: True True"), 1);
    EXPECT_FALSE(prefs().hasKey(PrefsKeys::MUSIC)) << "applying the switches writes nothing";

    // Title screen: the title group as placed, everything else hidden.
    for (const char* shown : {"black", "title", "btn_start", "penguin", "Infopopup", "btn_items", "btn_settings"})
        EXPECT_TRUE(active(shown)) << shown;
    for (const char* hidden : {"Label - Score", "pause", "btn_play", "btn_replay", "Endpopup", "Label - Best Score",
                               "Label - Highscore", "fx_effect", "Items", "Settings", "money", "Tutorial"})
        EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_EQ(labelOf("Label - Score").text, "SCORE: 0");
    EXPECT_EQ(labelOf("Label - Coin").text, "0");
    EXPECT_EQ(labelOf("Label - End Score").text, "0");
    EXPECT_EQ(spriteOf("penguin"), "car1");
    EXPECT_EQ(mm->m_GamePlayController.get(), obj("GameController").get<GamePlayController>());
    EXPECT_TRUE(mm->m_EndSound);
    // Vehicle buttons laid out: vehicle 0 owned and selected, the rest for sale.
    EXPECT_EQ(spriteOf("btn_use1"), "selected");
    EXPECT_EQ(spriteOf("btn_use2"), "buy_English");
    // Owned vehicles sit in the row at -13; vehicle 4 is still for sale and sits lower, at -179.
    EXPECT_EQ(obj("btn_use1").localPosition().y, -13.0f);
    EXPECT_EQ(obj("btn_use5").localPosition().y, -179.0f);

    // Both switches drawn on when the settings panel shows them.
    click("btn_settings");
    // The panel was hidden during start-up, so its toggles get a frame to draw themselves before
    // they are read.
    frames(1);
    for (const char* knob : {"toggle_on", "toggle_on2"}) {
        EXPECT_EQ(obj(knob).localPosition(), vt::Vec3(19, -1, 0)) << knob;
        EXPECT_EQ(spriteOf(knob), "toggle_on_en") << knob;
    }
    EXPECT_EQ(spriteOf("toggle_bg"), "on_bg@sprite");
}

TEST_F(ShellSceneTest, StoredValuesAreLoadedAndVehicleZeroStaysOwned) {
    prefs().setInt(PrefsKeys::HIGHSCORE, 300);
    prefs().setInt(PrefsKeys::TOTAL_COIN, 1234);
    prefs().setInt(PrefsKeys::SELECTED_CAR, 3);
    // A stored 0 for vehicle 0 is the case under test: it must still come out as owned.
    prefs().setInt(PrefsKeys::CAR_ARRAY(0), 0);
    prefs().setInt(PrefsKeys::CAR_ARRAY(3), 1);
    start();
    EXPECT_EQ(mm->iHighScore, 300);
    EXPECT_EQ(mm->iTotalCoin, 1234);
    EXPECT_EQ(mm->iSelectedCar, 3);
    EXPECT_EQ(mm->CarArray, (std::array<int, 6>{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(count("Car: 0 > 0"), 1) << "the stored value is logged, then overridden";
    EXPECT_EQ(count("Highscore: 300"), 1);
    // Pictures and buttons count from 1, so selected vehicle 3 appears as "car4" and on
    // "btn_use4".
    EXPECT_EQ(spriteOf("penguin"), "car4");
    EXPECT_EQ(spriteOf("btn_use4"), "selected");
    EXPECT_EQ(labelOf("Label - Coin").text, "1234");
}

TEST_F(ShellSceneTest, ADamagedSelectionShowsVehicleZeroAndTheStartUpCompletes) {
    // The two values next to the valid range of 0 to 5. Both passes share one engine, so the
    // second also loads the scene over the first.
    for (int stored : {6, -1}) {
        SCOPED_TRACE(stored);
        prefs().setInt(PrefsKeys::SELECTED_CAR, stored);
        start();
        EXPECT_EQ(mm->iSelectedCar, 0);
        EXPECT_EQ(spriteOf("btn_use1"), "selected");
        EXPECT_EQ(spriteOf("penguin"), "car1");
        EXPECT_FALSE(active("Endpopup")) << "the title screen is reached";
        EXPECT_EQ(mm->m_GamePlayController.get(), obj("GameController").get<GamePlayController>());
        // The line contains the stored value, so each pass finds its own line once although the
        // log is not cleared between them.
        EXPECT_EQ(count("Stored SELECTED_CAR " + std::to_string(stored) + " is not a vehicle (0 to 5); showing vehicle 0"),
                  1);
        EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR), stored) << "the store is not rewritten";
    }
}

// Every value is first given a non-default setting, because the surviving manager would otherwise
// show defaults without having loaded anything. The second start finds no keys and must assign the
// defaults over what is held in memory.
TEST_F(ShellSceneTest, AfterTheStoreIsClearedTheNextStartForgetsWhatTheManagerHeld) {
    prefs().setInt(PrefsKeys::HIGHSCORE, 300);
    prefs().setInt(PrefsKeys::TOTAL_COIN, 900);
    prefs().setInt(PrefsKeys::SELECTED_CAR, 2);
    prefs().setInt(PrefsKeys::CAR_ARRAY(2), 1);
    prefs().setInt(PrefsKeys::MUSIC, 0);
    prefs().setInt(PrefsKeys::SOUND, 0);
    start();
    // Shows that the stored 0 was really taken in, so the later true is a change and not a
    // leftover.
    ASSERT_FALSE(mm->bMusic);
    MainManager* before = mm;

    prefs().eraseAll();
    start();  // the shell scene again; the manager lives on across the load
    // If the manager had been replaced, the defaults below would say nothing about forgetting.
    ASSERT_EQ(mm, before);
    EXPECT_EQ(mm->iHighScore, 0);
    EXPECT_EQ(mm->iTotalCoin, 0);
    EXPECT_EQ(mm->iSelectedCar, 0);
    EXPECT_EQ(mm->CarArray, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(mm->bMusic);
    EXPECT_TRUE(mm->bSound);
    EXPECT_FLOAT_EQ(source("MusicSource").volume(), 0.5f);
    EXPECT_TRUE(source("MusicSource").isPlaying());
    EXPECT_EQ(spriteOf("penguin"), "car1");
    EXPECT_EQ(spriteOf("btn_use3"), "buy_English");
    EXPECT_EQ(labelOf("Label - Coin").text, "0");
}

// What one device language should produce. The score caption has no colon, which the script adds,
// while the best-score caption brings its own.
struct LanguageCase {
    const char* language;
    const char* strScore;
    const char* strBestScore;
    const char* strShare;
    const char* infoText;
    // 32 except for the long Turkish sentence, which is shown at 25.
    int infoFontSize;
    const char* scoreText;
    const char* highscoreText;
    const char* shareSprite;
    const char* frameSprite;
    const char* titleSprite;
    const char* settingsSprite;
    // The toggles use a short code such as "tr", unlike the pictures that end in the full language
    // name.
    const char* toggleSuffix;
    // True for the languages that go through the "DoLocalization2" step; English and German skip
    // it.
    bool localised;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.language; }

class LanguageTest : public ShellSceneTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTest, LocalisesCaptionsTextsAndPictures) {
    const LanguageCase& c = GetParam();
    start(c.language);
    EXPECT_EQ(mm->strLang, c.language);
    EXPECT_EQ(mm->strScore, c.strScore);
    EXPECT_EQ(mm->strBestScore, c.strBestScore);
    EXPECT_EQ(mm->strShare, c.strShare);
    EXPECT_EQ(labelOf("Label - Info Text").text, c.infoText);
    EXPECT_EQ(labelOf("Label - Info Text").fontSize, c.infoFontSize);
    EXPECT_EQ(labelOf("Label - Score Text").text, c.scoreText);
    EXPECT_EQ(labelOf("Label - Highscore").text, c.highscoreText);
    // The start-up score of 0 is joined to the caption: "SKOR" becomes "SKOR: 0".
    EXPECT_EQ(labelOf("Label - Score").text, std::string(c.strScore) + ": 0");
    EXPECT_EQ(spriteOf("03_play"), c.shareSprite);
    EXPECT_EQ(spriteOf("info 1"), c.frameSprite);
    EXPECT_EQ(spriteOf("title"), c.titleSprite);
    EXPECT_EQ(spriteOf("settings_bg"), c.settingsSprite);
    EXPECT_EQ(count("DoLocalization2"), c.localised ? 1 : 0);
    if (c.localised) {
        EXPECT_EQ(spriteOf("btn_start"), "start_" + std::string(c.language));
        EXPECT_EQ(spriteOf("btn_items"), "change_" + std::string(c.language));
        EXPECT_EQ(spriteOf("btn_video"), "video_" + std::string(c.language));
    } else {
        // These are the pictures buildGameScene put there, so the languages that skip the step
        // leave the buttons alone.
        EXPECT_EQ(spriteOf("btn_start"), "start_en");
        EXPECT_EQ(spriteOf("btn_video"), "video_en");
    }
    // The vehicle buttons use the full language name for every language, English included.
    EXPECT_EQ(spriteOf("btn_use2"), "buy_" + std::string(c.language));

    // The toggles are read after their panel has been opened and stepped, as that is when they
    // draw themselves.
    click("btn_settings");
    frames(1);
    EXPECT_EQ(spriteOf("toggle_on"), std::string("toggle_on_") + c.toggleSuffix);
    EXPECT_EQ(spriteOf("toggle_on2"), std::string("toggle_on_") + c.toggleSuffix);
}

// German stands for a language without texts of its own: it expects the English row throughout,
// yet its vehicle buttons still ask for "buy_German". Japanese expects an empty hint, so the
// scene's "Tilt to steer" has to be cleared rather than left standing.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTest,
    ::testing::Values(
        LanguageCase{"English", "SCORE", "BEST SCORE: ", "I got [POINT] points in Velotrax! [LINK]", "Tilt to steer", 32,
                     "Score", "High score", "share_en", "frame1", "menu_en", "settings_en@sprite", "en", false},
        LanguageCase{"German", "SCORE", "BEST SCORE: ", "I got [POINT] points in Velotrax! [LINK]", "Tilt to steer", 32,
                     "Score", "High score", "share_en", "frame1", "menu_en", "settings_en@sprite", "en", false},
        LanguageCase{"Japanese", "SCORE", "BEST SCORE: ", "Velotraxで[POINT]ポイントを獲得しました！ [LINK]", "", 32,
                     "SCORE", "HIGHSCORE !", "share_en", "frame1_japanese", "menu_Japanese",
                     "settings_Japanese@sprite", "ja", true},
        LanguageCase{"Turkish", "SKOR", "EN IYI SKOR: ", "Velotrax oyununda [POINT] puan aldım! [LINK]",
                     "Cihazını sağa veya sola eğerek arabanızı kontrol edin ve tüm altınları toplayın!", 25, "SKOR",
                     "YUKSEK SKOR !", "share_tr", "frame1", "menu_Turkish", "settings_Turkish@sprite", "tr", true}),
    [](const auto& info) { return std::string(info.param.language); });

// One stored state of the music switch, the line it should log, and whether the music ends up on.
struct SwitchCase {
    const char* name;
    std::optional<int> music;  // nullopt: no key stored
    const char* musicLine;
    bool on;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class CheckSoundTest : public ShellSceneTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(CheckSoundTest, AppliesTheStoredMusicSwitch) {
    const SwitchCase& c = GetParam();
    // In the case without a value the key stays unwritten, which is a different input from a
    // stored 0.
    if (c.music) prefs().setInt(PrefsKeys::MUSIC, *c.music);
    // Sound is off in every case, so a mix-up of the two switches shows whenever music is on.
    prefs().setInt(PrefsKeys::SOUND, 0);
    start();
    EXPECT_EQ(count(c.musicLine), 1);
    EXPECT_EQ(mm->bMusic, c.on);
    // Music that is on plays at half volume, while the sound source goes to full volume when its
    // switch is on.
    EXPECT_FLOAT_EQ(source("MusicSource").volume(), c.on ? 0.5f : 0.0f);
    EXPECT_EQ(source("MusicSource").isPlaying(), c.on) << "an off switch never starts the music";
    EXPECT_EQ(count("SOUND OFF"), 1);
    EXPECT_FALSE(mm->bSound);
    EXPECT_FLOAT_EQ(source("SoundController").volume(), 0.0f);
    EXPECT_EQ(count(std::string("Check Sound: False ") + (c.on ? "True" : "False")), 1);

    click("btn_settings");
    frames(1);
    // The knob mirrors around the middle of its background: 19 is on and -19 is off.
    EXPECT_EQ(obj("toggle_on").localPosition().x, c.on ? 19.0f : -19.0f);
    EXPECT_EQ(spriteOf("toggle_on"), c.on ? "toggle_on_en" : "toggle_off_en");
    EXPECT_EQ(spriteOf("toggle_bg"), c.on ? "on_bg@sprite" : "off_bg@sprite");
    EXPECT_EQ(obj("toggle_on2").localPosition().x, -19.0f);
}

// Once a key exists, 1 means on and anything else off, as the 7 shows; a missing key means on.
INSTANTIATE_TEST_SUITE_P(Switches, CheckSoundTest,
                         ::testing::Values(SwitchCase{"Absent", std::nullopt, "MUSIC NOT EXIST", true},
                                           SwitchCase{"One", 1, "MUSIC ON", true},
                                           SwitchCase{"Zero", 0, "MUSIC OFF", false},
                                           SwitchCase{"Other", 7, "MUSIC OFF", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellSceneTest, StartPauseResumeAndRestartMoveBetweenScreens) {
    prefs().setInt(PrefsKeys::Tutorial, 3);
    start();
    frames(60);  // the banner loads
    // The banner must already be standard here, so that the rectangle seen during the pause is a
    // real change.
    ASSERT_EQ(bannerSize(), vt::BannerSize::Standard);

    click("btn_start");
    EXPECT_EQ(count("Start Click"), 1);
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    for (const char* hidden : {"black", "title", "penguin", "Infopopup", "btn_start", "btn_settings", "btn_items"})
        EXPECT_FALSE(active(hidden)) << hidden;
    for (const char* shown : {"pause", "Label - Score", "money"}) EXPECT_TRUE(active(shown)) << shown;

    click("pause");
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    for (const char* shown : {"black", "btn_play", "btn_replay"}) EXPECT_TRUE(active(shown)) << shown;
    EXPECT_FALSE(active("pause"));
    // The banner changes while game time is stopped, so its loading does not depend on the time
    // scale.
    frames(60);
    EXPECT_EQ(bannerSize(), vt::BannerSize::MediumRectangle);
    // Ten frames at time scale 0 add nothing to the game time, so it can be compared exactly.
    const double frozen = engine.time().gameTime;
    frames(10);
    EXPECT_EQ(engine.time().gameTime, frozen);

    click("btn_play");
    EXPECT_EQ(engine.time().timeScale, 1.0f);
    for (const char* hidden : {"black", "btn_play", "btn_replay"}) EXPECT_FALSE(active(hidden)) << hidden;
    EXPECT_TRUE(active("pause"));
    frames(60);
    EXPECT_EQ(bannerSize(), vt::BannerSize::Standard);

    click("pause");
    frames(60);
    // A reference that turns false once its object is destroyed; a plain C++ reference could not
    // be tested after the reload.
    const vt::Ref<vt::SceneObject> oldPause = obj("pause");
    // Leaves the log to the restart alone, for the exact list below and the single "Start" of the
    // new scene.
    lines.clear();
    click("btn_replay");
    // Compared before any frame is stepped, so these are the lines the click wrote at once, in
    // that order.
    EXPECT_EQ(lines, (std::vector<std::string>{"Restart Click", "ShowFullAd"}));
    frames(1);
    EXPECT_FALSE(oldPause) << "the scene was replaced";
    EXPECT_EQ(engine.sceneName(), "Game");
    EXPECT_EQ(count("Start"), 1) << "the new scene's script ran";
    // A restart goes back to the title screen with time stopped, not straight into a new ride.
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    EXPECT_TRUE(active("btn_start"));
    EXPECT_FALSE(active("pause"));
    frames(60);
    EXPECT_EQ(bannerSize(), vt::BannerSize::Standard);
}

TEST_F(ShellSceneTest, PanelsSwapWithTheTitleGroup) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 77);
    start();
    // These five leave and return together; both panels are checked against the same list.
    const char* titleGroup[] = {"title", "penguin", "Infopopup", "btn_start", "btn_settings"};

    click("btn_settings");
    frames(1);
    EXPECT_TRUE(active("Settings"));
    for (const char* n : titleGroup) EXPECT_FALSE(active(n)) << n;
    click("settings_close");
    // Checked without stepping a frame: closing a panel takes effect within the click itself.
    EXPECT_FALSE(active("Settings"));
    for (const char* n : titleGroup) EXPECT_TRUE(active(n)) << n;

    click("btn_items");
    frames(1);
    EXPECT_TRUE(active("Items"));
    EXPECT_TRUE(active("btn_video"));
    // The panel has its own coin label, which must show the stored total by the frame after
    // opening.
    EXPECT_EQ(labelOf("Label - Coin2").text, "77");
    for (const char* n : titleGroup) EXPECT_FALSE(active(n)) << n;
    click("items_close");
    EXPECT_FALSE(active("Items"));
    for (const char* n : titleGroup) EXPECT_TRUE(active(n)) << n;
    // Four clicks were made, one of each kind, and each should have logged one line.
    EXPECT_EQ(count("Settings Click") + count("Settings Close Click") + count("Items Click") + count("Items Close Click"), 4);
}

// One click on a vehicle button: the coins and ownership before it, and the selection, coins and
// panel state expected after it.
struct VehicleCase {
    const char* name;
    const char* button;
    const char* tag;  // replaces the button's tag when set
    int coins;
    int ownedAlready;  // -1: none beyond vehicle 0
    int selected;      // expected selection afterwards
    int coinsAfter;
    bool chosen;  // the panel closed and the choice was stored
};

void PrintTo(const VehicleCase& c, std::ostream* out) { *out << c.name; }

class VehicleTest : public ShellSceneTest, public ::testing::WithParamInterface<VehicleCase> {};

// Checks both outcomes of a click. A choice closes the panel, stores the selection and updates the
// pictures; a refusal leaves the panel open and writes no selection at all.
TEST_P(VehicleTest, ChoosesOrBuysByTag) {
    const VehicleCase& c = GetParam();
    prefs().setInt(PrefsKeys::TOTAL_COIN, c.coins);
    if (c.ownedAlready >= 0) prefs().setInt(PrefsKeys::CAR_ARRAY(c.ownedAlready), 1);
    start();
    click("btn_items");
    frames(1);
    // Changed while the panel is already open, so the vehicle follows the tag as it stands at the
    // click and not the button's name.
    if (c.tag) obj(c.button).setTag(c.tag);
    click(c.button);

    EXPECT_EQ(mm->iTotalCoin, c.coinsAfter);
    EXPECT_EQ(mm->iSelectedCar, c.selected);
    EXPECT_EQ(active("Items"), !c.chosen);
    EXPECT_EQ(active("penguin"), c.chosen);
    if (c.chosen) {
        // The fallback of -1 is no vehicle, so a missing key cannot pass for a stored vehicle 0.
        EXPECT_EQ(prefs().getInt(PrefsKeys::SELECTED_CAR, -1), c.selected);
        EXPECT_EQ(mm->CarArray[c.selected], 1);
        EXPECT_EQ(spriteOf("penguin"), "car" + std::to_string(c.selected + 1));
        EXPECT_EQ(spriteOf("btn_use" + std::to_string(c.selected + 1)), "selected");
    } else {
        // The selection is 0 both before and after a refusal, so the missing key is what proves
        // that nothing was stored.
        EXPECT_FALSE(prefs().hasKey(PrefsKeys::SELECTED_CAR));
        EXPECT_EQ(spriteOf("penguin"), "car1");
    }
    // A purchase must also reach the store: 1000 coins less the price of 1000 leaves a stored 0,
    // which the fallback of -1 tells apart from a missing key.
    if (c.coinsAfter != c.coins) {
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN, -1), c.coinsAfter);
    } else {
        EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN, -1), c.coins) << "no charge";
    }
}

// The 999 and 1000 cases stand on either side of the price of "Use3". An unknown tag falls back to
// vehicle 0, which is owned and so costs nothing, and a vehicle already owned can be chosen with
// 20 coins without paying.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, VehicleTest,
    ::testing::Values(VehicleCase{"Use1IsFree", "btn_use1", nullptr, 0, -1, 0, 0, true},
                      VehicleCase{"UnknownTagIsVehicleZero", "btn_use4", "Bonus", 50, -1, 0, 50, true},
                      VehicleCase{"Use3With999DoesNothing", "btn_use3", nullptr, 999, -1, 0, 999, false},
                      VehicleCase{"Use3With1000Buys", "btn_use3", nullptr, 1000, -1, 2, 0, true},
                      VehicleCase{"OwnedIsSelectedFree", "btn_use6", nullptr, 20, 5, 5, 20, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellSceneTest, BuyingStoresOwnershipAndLogsTheChoice) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 1000);
    start();
    click("btn_items");
    frames(1);
    click("btn_use3");
    // Ownership is kept under its own key for each vehicle, apart from the selection, so a later
    // start can load it.
    EXPECT_EQ(prefs().getInt(PrefsKeys::CAR_ARRAY(2)), 1);
    EXPECT_EQ(count("Use Click: Use3"), 1);
    EXPECT_EQ(count("Selected Car: 2 1000 1000 0"), 1);
    EXPECT_EQ(obj("btn_use3").localPosition().y, -13.0f) << "moved to the owned row";
    // Vehicle 0 loses the selection but stays owned, so its button offers "select" and not "buy".
    EXPECT_EQ(spriteOf("btn_use1"), "select_English");
}

TEST_F(ShellSceneTest, RewardedVideoPaysFiftyOncePerOpeningOfTheItemsPanel) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 10);
    // The two keys differ in little but spelling; the 5 must come through untouched while the 10
    // grows.
    prefs().setInt(PrefsKeys::TotalCoins, 5);
    start();

    // A flag raised while the panel is closed waits for the panel.
    mm->isVideoCompleted = true;
    // Several frames pass to show that the flag is kept for later and not dropped.
    frames(3);
    EXPECT_EQ(mm->iTotalCoin, 10);
    EXPECT_TRUE(mm->isVideoCompleted);

    click("btn_items");
    frames(1);
    // 10 coins plus the reward of 50, paid in the first frame with the panel open.
    EXPECT_EQ(mm->iTotalCoin, 60);
    EXPECT_FALSE(mm->isVideoCompleted);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 60);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TotalCoins), 5) << "the ride kit's wallet is another total";
    EXPECT_EQ(labelOf("Label - Coin2").text, "60");
    EXPECT_FALSE(active("btn_video"));

    // The button is gone until the panel opens again, so a second reward waits.
    mm->isVideoCompleted = true;
    frames(3);
    // The flag is up and the panel open, but the video button is hidden, and that holds the
    // payment back.
    EXPECT_EQ(mm->iTotalCoin, 60);
    click("items_close");
    click("btn_items");
    // Reopening shows the button at once, before a frame has run, so the waiting reward is paid in
    // the next frame: 60 + 50 = 110.
    EXPECT_TRUE(active("btn_video"));
    frames(1);
    EXPECT_EQ(mm->iTotalCoin, 110);

    // Both flags in one frame: the failure is logged and the reward still paid.
    click("items_close");
    click("btn_items");
    // Set in the same frame to show that handling the failure does not swallow the reward; the
    // total goes from 110 to 160.
    mm->isVideoFailed = true;
    mm->isVideoCompleted = true;
    frames(1);
    EXPECT_EQ(count("Reward Failed!"), 1);
    EXPECT_FALSE(mm->isVideoFailed);
    EXPECT_EQ(mm->iTotalCoin, 160);

    // A failure alone pays nothing and leaves the button up.
    click("items_close");
    click("btn_items");
    // The completed flag was used up by the last payment, so this frame sees a failure and nothing
    // else.
    mm->isVideoFailed = true;
    frames(1);
    EXPECT_EQ(count("Reward Failed!"), 2);
    EXPECT_EQ(mm->iTotalCoin, 160);
    EXPECT_TRUE(active("btn_video"));
}

// 2147483600 + 50 is 2147483650, three more than a 32-bit int can hold. The total stops at
// 2147483647 instead of overflowing, so the player loses the excess but not the coins already
// there.
TEST_F(ShellSceneTest, ARewardThatWouldLeaveTheThirtyTwoBitRangeKeepsTheTotalAtItsLimit) {
    prefs().setInt(PrefsKeys::TOTAL_COIN, 2147483600);
    start();
    click("btn_items");
    mm->isVideoCompleted = true;
    frames(1);
    EXPECT_EQ(mm->iTotalCoin, 2147483647);
    EXPECT_EQ(prefs().getInt(PrefsKeys::TOTAL_COIN), 2147483647);
    // The line names the key, the old total and the reward, so the lost coins can be worked out
    // from the log.
    EXPECT_EQ(count("The stored total \"TOTAL_COIN\" (2147483600) plus 50 leaves the 32-bit range; it is kept at "
                    "2147483647"),
              1);
}

// The test never raises the completed flag itself: loading, showing and finishing the advert have
// to lead to the payment.
TEST_F(ShellSceneTest, WatchingTheRewardedVideoToTheEndPaysThroughTheAdvertManager) {
    vt::ServiceSettings settings;
    settings.rewardedSeconds = 1.0f;
    settings.autoCloseSeconds = 2.0f;
    // Configured before the scene starts, so the advert that loads during start-up already has the
    // short times.
    engine.module<vt::PlatformServices>().configure(settings);
    start();
    frames(60);  // the rewarded advert loads
    click("btn_items");
    frames(1);
    click("btn_video");
    EXPECT_EQ(count("Video Click"), 1);
    // 200 frames are about 3.3 s, longer than both the 1 s reward time and the 2 s automatic
    // close.
    frames(200);
    EXPECT_EQ(mm->iTotalCoin, 50);
    EXPECT_FALSE(active("btn_video"));
}

TEST_F(ShellSceneTest, MusicToggleStoresAndSetsVolumeWithoutStopping) {
    start();
    click("btn_settings");
    frames(1);
    ToggleButton& music = *obj("toggle_on").get<ToggleButton>();
    // The local variable hides the helper method of the same name, hence the explicit this.
    vt::AudioSource& source = this->source("MusicSource");

    music.ToggleMove();
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt(PrefsKeys::MUSIC, -1), 0);
    EXPECT_FALSE(mm->bMusic);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    EXPECT_TRUE(source.isPlaying()) << "silenced, not stopped";
    EXPECT_EQ(obj("toggle_on").localPosition(), vt::Vec3(-19, -1, 0));
    EXPECT_EQ(spriteOf("toggle_on"), "toggle_off_en");
    EXPECT_EQ(spriteOf("toggle_bg"), "off_bg@sprite");
    // The position is logged as it was before the move, which is why it still shows 19.
    EXPECT_EQ(count("ToggleMove : (19.0, -1.0, 0.0)"), 1);
    EXPECT_EQ(count("ToggleMove OFF: 0"), 1);
    EXPECT_EQ(count("MusicOff"), 1);

    // Stopped by hand, so switching the music back on has to start the source again and not merely
    // raise its volume.
    source.stop();
    music.ToggleMove();
    EXPECT_EQ(prefs().getInt(PrefsKeys::MUSIC, -1), 1);
    EXPECT_TRUE(mm->bMusic);
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(obj("toggle_on").localPosition(), vt::Vec3(19, -1, 0));
    EXPECT_EQ(spriteOf("toggle_on"), "toggle_on_en");
    EXPECT_EQ(spriteOf("toggle_bg"), "on_bg@sprite");
}

// Run in Turkish so that the toggle's off picture is also checked with another language's suffix.
TEST_F(ShellSceneTest, SoundToggleAndAKnobOffItsOnPositionCountsAsOff) {
    start("Turkish");
    click("btn_settings");
    frames(1);
    ToggleButton& sound = *obj("toggle_on2").get<ToggleButton>();
    sound.ToggleMove();
    EXPECT_EQ(prefs().getInt(PrefsKeys::SOUND, -1), 0);
    EXPECT_FALSE(mm->bSound);
    EXPECT_FLOAT_EQ(source("SoundController").volume(), 0.0f);
    EXPECT_EQ(spriteOf("toggle_on2"), "toggle_off_tr");
    EXPECT_TRUE(mm->bMusic) << "the other switch is untouched";

    // A knob the scene left near, but not at, 19 is off: its click turns the switch on.
    obj("toggle_on2").setLocalPosition({18.5f, -1, 0});
    sound.ToggleMove();
    // The knob at 18.5 was read as off although the stored switch was also 0; the test for on is
    // an exact match with 19.
    EXPECT_EQ(count("ToggleMove ON: 1"), 1);
    EXPECT_EQ(prefs().getInt(PrefsKeys::SOUND, -1), 1);
    EXPECT_TRUE(mm->bSound);
    EXPECT_FLOAT_EQ(source("SoundController").volume(), 1.0f);
    // The move sets the knob to 19 itself rather than shifting it, so the stray 18.5 does not
    // remain.
    EXPECT_EQ(obj("toggle_on2").localPosition(), vt::Vec3(19, -1, 0));
}

// With the manager's link to the music source emptied, the toggle has no volume to set but must
// still move, store and update the switch.
TEST_F(ShellSceneTest, ToggleWithoutAudioSourcesStillMovesAndStores) {
    start();
    mm->m_MusicSource.reset();
    click("btn_settings");
    frames(1);
    obj("toggle_on").get<ToggleButton>()->ToggleMove();
    EXPECT_EQ(prefs().getInt(PrefsKeys::MUSIC, -1), 0);
    EXPECT_FALSE(mm->bMusic);
    EXPECT_EQ(obj("toggle_on").localPosition().x, -19.0f);
}

TEST_F(ShellSceneTest, MoreGamesOpensThePageForTheLanguage) {
    std::vector<std::string> opened;
    // Takes the place of the platform's opener, so addresses are collected and nothing is opened.
    vt::setUrlOpener([&](std::string_view address) {
        opened.emplace_back(address);
        return true;
    });
    start();
    const vt::ServiceSettings& s = services().settings();
    for (const char* language : {"Japanese", "Turkish", "German", "English"}) {
        // Changed after start-up without reloading the scene, so the page must follow the device
        // language at the time of the click.
        vt::setDeviceLanguageOverride(std::string(language));
        click("btn_more");
    }
    // German and English share the default page, which is why it is expected twice.
    EXPECT_EQ(opened, (std::vector<std::string>{s.moreGamesJapaneseAddress, s.moreGamesTurkishAddress,
                                                 s.moreGamesDefaultAddress, s.moreGamesDefaultAddress}));
    // If the two settings were equal, the list above could not show that the language was used.
    EXPECT_NE(s.moreGamesJapaneseAddress, s.moreGamesDefaultAddress);
}

TEST_F(ShellSceneTest, AMissingWidgetStopsTheStartUpAtThatStep) {
    // A hidden object is not found by name, so "Tutorial" is missing to the script.
    engine.scenes().add("Broken", [](vt::Engine& e) {
        // Builds the complete scene first and then hides one object, so nothing but "Tutorial"
        // differs from the working case.
        buildGameScene(e);
        for (auto& o : e.objects())
            if (o && o->name() == "Tutorial") o->setActive(false);
    });
    // Repeats the steps of start(), which cannot be used as it loads "Game"; for the same reason
    // the manager is fetched here and mm stays null.
    vt::setDeviceLanguageOverride(std::string("English"));
    engine.loadSceneNow("Broken");
    frames(1);
    MainManager& m = MainManager::Instance();
    EXPECT_FALSE(m.m_Tutorial);
    // The scene is built with the pause button active, so finding it hidden shows that the script
    // ran up to the failing step.
    EXPECT_FALSE(active("pause")) << "steps before the failure are done";
    EXPECT_FALSE(m.m_GamePlayController) << "steps after it are not";
    // Searches for the script's name within a line, so the test does not depend on the rest of the
    // wording.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("GameScript") != std::string::npos; }))
        << "the failure is logged with the behaviour";
    frames(2);  // the game goes on
}

}  // namespace
}  // namespace velotrax
