// Alert dialogs, the review flow and the share sheet.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/services/png_image.h"
#include "services_fixture.h"

namespace vt::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

TEST_F(ServicesTest, AnAlertDialogCompletesWithItsButtonTextWhenClosed) {
    services.alertDialogs().show("Game Center hatası", "Oyuncu giriş yapmadı", "OK",
                                 [this](const std::string& button) { heard.push_back("pressed " + button); });
    const ServiceOverlay* dialog = services.topOverlay();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind, OverlayKind::AlertDialog);
    EXPECT_EQ(dialog->title, "Game Center hatası");
    EXPECT_EQ(dialog->message, "Oyuncu giriş yapmadı");
    const OverlayRect button = dialog->closeControl;
    frames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(services.pressOverlay({button.x + button.width / 2, button.y + button.height / 2}));
    EXPECT_TRUE(heard.empty());
    frames(1);
    EXPECT_EQ(heard, Strings{"pressed OK"});

    services.alertDialogs().show("Title", "Message", "", [this](const std::string& b) { heard.push_back(b); });
    services.closeOverlay();
    frames(1);
    EXPECT_EQ(heard.back(), "OK") << "a dialog always has a way out";
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ServicesTest, TheReviewFlowIsRequestedThenLaunchedAsARatingPrompt) {
    ReviewRequestResult got;
    services.reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { got = r; heard.push_back("request"); });
    EXPECT_TRUE(heard.empty());
    frames(1);
    ASSERT_EQ(heard, Strings{"request"});
    EXPECT_EQ(got.errorCode, 0);
    ASSERT_TRUE(got.info.isValid());

    services.reviewService().launchReviewFlow(got.info, [this] { heard.push_back("launched"); });
    ASSERT_NE(services.topOverlay(), nullptr);
    EXPECT_EQ(services.topOverlay()->kind, OverlayKind::ReviewPrompt);
    EXPECT_EQ(services.topOverlay()->title, "Rate this game");
    frames(2);
    services.closeOverlay();
    frames(1);
    EXPECT_EQ(heard, (Strings{"request", "launched"}));

    // Used information launches nothing, and says so.
    services.reviewService().launchReviewFlow(got.info, [this] { heard.push_back("again"); });
    EXPECT_EQ(services.topOverlay(), nullptr);
    frames(1);
    EXPECT_EQ(heard.back(), "again");
    EXPECT_EQ(services.reviewService().launchCount(), 1);
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ServicesTest, AFailingReviewRequestCarriesItsErrorCodeAndNoInformation) {
    ServiceSettings s;
    s.reviewErrorCode = -100;
    services.configure(s);
    ReviewRequestResult got;
    services.reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { got = r; });
    frames(1);
    EXPECT_EQ(got.errorCode, -100);
    EXPECT_FALSE(got.info.isValid());
}

class ShareSheetTest : public ServicesTest {
protected:
    fs::path dir;
    std::vector<std::string> clipboard;
    std::vector<ShareResult> results;

    ShareSheetTest() {
        const char* base = std::getenv("VT_TEST_DATA");
        // One folder per test: CTest runs the cases in parallel processes.
        dir = fs::path(base ? base : fs::temp_directory_path().string()) /
              (std::string("services-share-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        services.shareSheet().setDirectory(dir);
    }
    void share(ShareRequest request) {
        services.shareSheet().show(request, [this](ShareResult r) { results.push_back(r); });
    }
    static RgbaImage image(int w, int h) {
        RgbaImage img{w, h, std::vector<uint8_t>(std::size_t(w * h * 4))};
        for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 7);
        return img;
    }
};

TEST_F(ShareSheetTest, SavesThePictureWithItsTextUnderNumberedNamesAndFillsTheClipboard) {
    services.shareSheet().setClipboardHook([this](const std::string& text) { clipboard.push_back(text); });
    const std::vector<uint8_t> png = encodePng(image(3, 2));
    share({"I scored 120 points! https://example.com/velotrax", png, {}, {10, 20}});
    share({"Second ride", {}, image(300, 200), {}});  // pixels: encoded here
    EXPECT_TRUE(results.empty()) << "completions come at the next frame";
    frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Shared}));
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"0.png", "0.txt", "1.png", "1.txt"}));
    EXPECT_EQ(readFile(dir / "0.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(readFile(dir / "0.txt"), "I scored 120 points! https://example.com/velotrax");
    EXPECT_EQ(clipboard, (Strings{"I scored 120 points! https://example.com/velotrax", "Second ride"}));
    const std::string second = readFile(dir / "1.png");
    EXPECT_TRUE(looksLikePng(std::vector<uint8_t>(second.begin(), second.end())));
    EXPECT_GT(second.size(), 300u * 200u * 4u) << "every pixel is in the file";
    EXPECT_TRUE(problems.empty());
}

TEST_F(ShareSheetTest, BadPicturesFailWithAnErrorAndWriteNothing) {
    struct Case {
        const char* name;
        ShareRequest request;
    };
    RgbaImage shortPixels = image(4, 4);
    shortPixels.pixels.pop_back();
    const std::vector<Case> cases = {
        {"not a png", {"text", {'G', 'I', 'F', '8', '9', 'a'}, {}, {}}},
        {"pixels do not fit the size", {"text", {}, shortPixels, {}}},
        {"nothing at all", {"", {}, {}, {}}},
    };
    for (const Case& c : cases) share(c.request);
    frames(1);
    EXPECT_EQ(results, std::vector<ShareResult>(cases.size(), ShareResult::Failed));
    EXPECT_EQ(problems.size(), cases.size());
    EXPECT_TRUE(namesIn(dir).empty());
}

TEST_F(ShareSheetTest, NumberingContinuesAfterWhatIsThereAndNoDirectoryIsAFailure) {
    fs::create_directories(dir);
    std::ofstream(dir / "7.png") << "x";
    std::ofstream(dir / "notes.txt") << "x";
    share({"text only", {}, {}, {}});
    frames(1);
    EXPECT_EQ(readFile(dir / "8.txt"), "text only");

    services.shareSheet().setDirectory({});
    share({"nowhere", encodePng(image(1, 1)), {}, {}});
    frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Failed}));
    EXPECT_STREQ(shareResultName(results.back()), "Failed");
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace vt::testing
