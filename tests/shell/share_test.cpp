// Sharing and screenshots: the share message in each language with the run's score and the store
// address, the picture and popover of the share, the logged result; numbered screenshots on G.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/prefs/preferences.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "services/MCAdNetworkManager.h"
#include "services/MCGameServicesManager.h"
#include "services/MCVideoAdsManager.h"
#include "shell/Localisation.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"
#include "shell/ShareClick.h"
#include "shell/takeScreenShot.h"
#include "shell_flow_fixture.h"

namespace velotrax {
namespace {

namespace fs = std::filesystem;

// Drives ShareClick and takeScreenShot on a headless engine and checks the files, stored number
// and log lines they leave. ShareTest points the share sheet at a scratch folder, sets the
// manager's text and score, clicks, steps frames until the sheet has answered, then reads the
// numbered text or picture back. Screenshots sends the data home to a scratch folder, presses G
// and compares file names with the stored number. The managers keep state per process, so
// ShareTest resets them before its scene is built and again when it ends.
void resetManagers() {
    MainManager::resetProcessState();
    MCAdNetworkManager::resetProcessState();
    MCVideoAdsManager::resetProcessState();
    MCGameServicesManager::resetProcessState();
}

// A file that cannot be opened gives an empty vector, so a share that was never written shows up
// as a failed comparison or PNG check, not as a read error.
std::vector<uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header chunk.
std::pair<int, int> pngSize(const std::vector<uint8_t>& png) {
    // PNG stores its integers with the high byte first: the bytes 0, 0, 4, 112 give 4 * 256 + 112
    // = 1136.
    auto be = [&](std::size_t at) { return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]); };
    // The 8-byte signature, chunk length and chunk type put the width at byte 16 and the height at
    // byte 20, so 24 bytes are needed; anything shorter reads as 0 by 0.
    return png.size() >= 24 ? std::pair{be(16), be(20)} : std::pair{0, 0};
}

// A drawer with a picture to give, and a window that may not get the size asked for.
class PictureBackend : public vt::RenderBackend {
public:
    // Without an argument the window takes the size asked for, through the base class; with one it
    // keeps that size whatever is requested.
    explicit PictureBackend(std::optional<vt::Vec2> fixedWindow = {}) : fixed_(fixedWindow) {}
    void draw(vt::Engine&, const vt::FrameView&) override {}
    // 8 by 4 matches no screen size used here, so a saved picture of that size must have come from
    // this drawer.
    vt::Image capture() override { return vt::Image::filled(8, 4, {1, 0, 0, 1}); }
    void resolutionRequested(vt::RenderWorld& world, int w, int h, bool windowed) override {
        if (fixed_) world.setScreenSize(int(fixed_->x), int(fixed_->y));
        else RenderBackend::resolutionRequested(world, w, h, windowed);
    }

private:
    std::optional<vt::Vec2> fixed_;
};

class ShareTest : public FlowTest {
protected:
    // The managers are reset before MainManager is created, and the share sheet has its folder
    // before anything can click.
    ShareTest() {
        resetManagers();
        vt::ServiceSettings settings;
        settings.storePageAddress = "https://example.com/store/velotrax";
        services.configure(settings);
        shared = scratch();
        services.shareSheet().setDirectory(shared);
        engine.build([&] {
            manager = &engine.createObject("Main Manager").add<MainManager>();
            share = &engine.createObject("btn_share").add<ShareClick>();
        });
        frames(40);  // managers started, the banner is up
    }
    ~ShareTest() override { resetManagers(); }

    // The sheet numbers its shares from 0 within the folder, so n is the count of shares made
    // earlier in the same test.
    std::string sharedText(int n) const {
        const std::vector<uint8_t> bytes = readBytes(shared / (std::to_string(n) + ".txt"));
        return {bytes.begin(), bytes.end()};
    }

    // Bound before the constructor body runs, which already uses it; the engine belongs to the
    // base class and so exists by then.
    vt::PlatformServices& services = engine.module<vt::PlatformServices>();
    fs::path shared;
    MainManager* manager = nullptr;
    ShareClick* share = nullptr;
};

TEST_F(ShareTest, TheMessageCarriesTheScoreAndTheStoreAddressInTheDevicesLanguage) {
    struct Case {
        const char* language;
        int coins;
        const char* text;
    };
    // The points are ten times the coins, so 12 coins read as 120. German has no text of its own
    // here and gets the English one.
    const Case cases[] = {
        {"English", 12, "I got 120 points in Velotrax! https://example.com/store/velotrax"},
        {"English", 0, "I got 0 points in Velotrax! https://example.com/store/velotrax"},
        {"Turkish", 3, "Velotrax oyununda 30 puan aldım! https://example.com/store/velotrax"},
        {"Japanese", 5, "Velotraxで50ポイントを獲得しました！ https://example.com/store/velotrax"},
        {"German", 7, "I got 70 points in Velotrax! https://example.com/store/velotrax"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.coins));
        // This scene has no script that localises the manager, so the test puts the language's
        // text in place itself.
        manager->strShare = std::string(localisedTexts(c.language).strShare);
        manager->SetScore(c.coins);
        // Each case expects exactly one of each line, so the lines of the previous case must go.
        lines.clear();
        share->OnClick();
        frames(2);  // the sheet answers at the next frame
        EXPECT_EQ(sharedText(n), c.text);
        EXPECT_EQ(count("Share Click"), 1);
        EXPECT_EQ(count("Finished sharing"), 1);
        EXPECT_EQ(count("Share Result = Shared"), 1);
        ++n;
    }
}

// The address itself contains [POINT], which must survive: text that was put in is not searched
// for placeholders again. Repeated placeholders are all replaced, 4 coins giving 40 twice, and the
// unclosed "[POIN" stays as it is.
TEST_F(ShareTest, OnlyTheScoreAndTheConfiguredAddressGoIntoTheText) {
    vt::ServiceSettings odd;
    odd.storePageAddress = "https://example.com/?p=[POINT]";
    services.configure(odd);
    manager->strShare = "[POINT]/[POINT] [LINK] [LINK] [POIN";
    manager->SetScore(4);
    share->OnClick();
    frames(2);
    EXPECT_EQ(sharedText(0), "40/40 https://example.com/?p=[POINT] https://example.com/?p=[POINT] [POIN");
    EXPECT_EQ(ShareClick::shareText("no placeholders", 10, "x"), "no placeholders");
}

TEST_F(ShareTest, TheShareRemovesTheRectangleAdvertAndCarriesThePictureAtTheLastTouch) {
    engine.module<vt::RenderWorld>().setBackend(std::make_unique<PictureBackend>());
    manager->ShowRectangleAd();
    frames(40);
    // Without a rectangle on screen here, the later check that it has gone would pass for nothing.
    ASSERT_TRUE(services.advertNetwork().bannerOnScreen());
    input.movePointer({200, 300});
    engine.step(kFrame);
    manager->strShare = std::string(localisedTexts("English").strShare);
    share->OnClick();
    frames(2);
    EXPECT_FALSE(services.advertNetwork().bannerOnScreen()) << "the end popup stays without the rectangle";
    const std::vector<uint8_t> png = readBytes(shared / "0.png");
    ASSERT_TRUE(vt::looksLikePng(png));
    EXPECT_EQ(pngSize(png), (std::pair{8, 4})) << "the drawer's picture of the screen";
}

TEST_F(ShareTest, AClickInTheFrameTheButtonAppearsStillShares) {
    manager->strShare = "I got [POINT]";
    manager->SetScore(2);
    vt::SceneObject* button = nullptr;
    // The pointer is kept from inside the build so that the click can be sent before any frame has
    // stepped this button.
    engine.build([&] { (button = &engine.createObject("btn_share_new"))->add<ShareClick>(); });
    button->sendByName("OnClick");  // input comes before the frame's start pass
    frames(2);
    EXPECT_EQ(sharedText(0), "I got 20");
    EXPECT_EQ(count("Finished sharing"), 1);
}

// With an empty folder path the share fails, yet it still finishes and reports once, and nothing
// lands in the folder set earlier.
TEST_F(ShareTest, AShareThatCannotBeSavedOnlyLogsItsResult) {
    services.shareSheet().setDirectory({});
    manager->strShare = "I got [POINT]";
    share->OnClick();
    frames(2);
    EXPECT_EQ(count("Finished sharing"), 1);
    EXPECT_EQ(count("Share Result = Failed"), 1);
    EXPECT_TRUE(fs::is_empty(shared));
}

class Screenshots : public FlowTest {
protected:
    Screenshots() {
        // Copied, because the pointer from getenv may not outlive the setenv below; an empty
        // optional records that the variable was not set at all.
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved = old;
        home = scratch();
        // Set before the component exists, so that captures go under the scratch folder and not
        // the user's own data folder.
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        engine.build([&] { engine.createObject("Developer").add<takeScreenShot>(); });
        engine.step(kFrame);
    }
    ~Screenshots() override {
        if (saved) setenv("XDG_DATA_HOME", saved->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    // The release gets a frame of its own, so the next call is a new press; a key that stays down
    // gives one capture.
    void pressG() {
        input.pressKey(vt::Key::G);
        engine.step(kFrame);
        input.releaseKey(vt::Key::G);
        engine.step(kFrame);
    }
    fs::path dir() const { return home / "velotrax" / "screenshots"; }
    int stored() { return engine.module<vt::Preferences>().store().getInt(PrefsKeys::number, 0); }

    fs::path home;
    std::optional<std::string> saved;
};

TEST_F(Screenshots, ThreePressesOnAFreshStoreWriteZeroOneTwoAndLeaveThree) {
    // Differs from the 640X1136 in the expected names, which shows that the capture asks for its
    // own size first.
    engine.module<vt::RenderWorld>().setScreenSize(1080, 1920);
    for (int i = 0; i < 3; ++i) pressG();
    frames(10);  // holding nothing, nothing more
    EXPECT_EQ(stored(), 3);
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir())) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; with one-digit numbers, sorting by name is also
    // sorting by number.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ScreenShot-640X1136-0.png", "ScreenShot-640X1136-1.png",
                                               "ScreenShot-640X1136-2.png"}));
    const std::vector<uint8_t> png = readBytes(dir() / names[0]);
    ASSERT_TRUE(vt::looksLikePng(png));
    EXPECT_EQ(pngSize(png), (std::pair{640, 1136})) << "headless: a blank frame of the screen's size";
}

// The stored 41 names the file and is then raised to 42. The name takes the 600X1000 the window
// kept, although the picture inside is 8 by 4, so the two sizes come from different places.
TEST_F(Screenshots, TheNameTellsTheSizeTheScreenGotAndTheStoredNumber) {
    engine.module<vt::RenderWorld>().setBackend(std::make_unique<PictureBackend>(vt::Vec2{600, 1000}));
    engine.module<vt::Preferences>().store().setInt(PrefsKeys::number, 41);
    input.pressKey(vt::Key::G);
    frames(5);  // held down: one capture
    input.releaseKey(vt::Key::G);
    engine.step(kFrame);
    EXPECT_EQ(stored(), 42);
    const std::vector<uint8_t> png = readBytes(dir() / "ScreenShot-600X1000-41.png");
    ASSERT_TRUE(vt::looksLikePng(png));
    EXPECT_EQ(pngSize(png), (std::pair{8, 4})) << "the drawer's picture";
}

}  // namespace
}  // namespace velotrax
