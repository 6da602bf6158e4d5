// Alert dialogs, the review flow and the share sheet.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/device.h"
#include "platform/services/png_image.h"
#include "platform/services/service_texts.h"
#include "services_fixture.h"

namespace vt::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Binary mode keeps PNG bytes unchanged on every platform. A file that cannot be opened reads as
// empty text, so a missing file shows up as a failed comparison.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// With the error code a missing directory yields an empty set instead of an exception, so "nothing
// was written" can be checked whether or not the folder exists. The set also removes the
// dependence on directory order, which is unspecified.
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
    // Copied while the dialog is up, since the press below takes the overlay away.
    const OverlayRect button = dialog->closeControl;
    frames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(services.pressOverlay({button.x + button.width / 2, button.y + button.height / 2}));
    // The press closes the dialog, but the completion waits for the next frame, as advert events
    // do.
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
    // Filled by the callback through a reference, so it has to outlive the frame that delivers the
    // result.
    ReviewRequestResult got;
    services.reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { got = r; heard.push_back("request"); });
    EXPECT_TRUE(heard.empty());
    frames(1);
    ASSERT_EQ(heard, Strings{"request"});
    EXPECT_EQ(got.errorCode, 0);
    ASSERT_TRUE(got.info.isValid());

    // The information is good for one launch. This call uses it up, which is what the second
    // launch below relies on.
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
    // The refused launch still completes, so a caller waiting for it is not left hanging, but it
    // is not counted and leaves one recorded problem.
    EXPECT_EQ(services.reviewService().launchCount(), 1);
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ServicesTest, AFailingReviewRequestCarriesItsErrorCodeAndNoInformation) {
    ServiceSettings s;
    // Makes the next request fail on purpose. The callback still runs; the caller learns of the
    // failure from the code and from information that is not valid.
    s.reviewErrorCode = -100;
    services.configure(s);
    ReviewRequestResult got;
    services.reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { got = r; });
    frames(1);
    EXPECT_EQ(got.errorCode, -100);
    EXPECT_FALSE(got.info.isValid());
}

// Gives each test an empty folder of its own and collects the completions in the order they
// arrive.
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
        // Files left by an earlier run would shift the numbering, and the tests expect it to begin
        // at 0. The folder is not created again here, so the share sheet has to make it when it
        // saves.
        fs::remove_all(dir);
        services.shareSheet().setDirectory(dir);
    }
    void share(ShareRequest request) {
        services.shareSheet().show(request, [this](ShareResult r) { results.push_back(r); });
    }
    // Four bytes per pixel, filled with a pattern that wraps at 256: byte 36 is 252 and byte 37 is
    // 259 - 256 = 3. Neighbouring bytes differ, so the picture is not one flat colour.
    static RgbaImage image(int w, int h) {
        RgbaImage img{w, h, std::vector<uint8_t>(std::size_t(w * h * 4))};
        for (std::size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 7);
        return img;
    }
};

TEST_F(ShareSheetTest, SavesThePictureWithItsTextUnderNumberedNamesAndFillsTheClipboard) {
    services.shareSheet().setClipboardHook([this](const std::string& text) { clipboard.push_back(text); });
    const std::vector<uint8_t> png = encodePng(image(3, 2));
    // Already encoded, so the file must hold exactly these bytes, as checked below.
    share({"I scored 120 points! https://example.com/velotrax", png, {}, {10, 20}});
    share({"Second ride", {}, image(300, 200), {}});  // pixels: encoded here
    EXPECT_TRUE(results.empty()) << "completions come at the next frame";
    frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Shared}));
    // Picture and text of one share have the same number, and the number rises by one per share,
    // even for two shares within a frame.
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"0.png", "0.txt", "1.png", "1.txt"}));
    EXPECT_EQ(readFile(dir / "0.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(readFile(dir / "0.txt"), "I scored 120 points! https://example.com/velotrax");
    EXPECT_EQ(clipboard, (Strings{"I scored 120 points! https://example.com/velotrax", "Second ride"}));
    const std::string second = readFile(dir / "1.png");
    // Only the PNG form is checked for the second picture, because its bytes come from the encoder
    // inside the share sheet.
    EXPECT_TRUE(looksLikePng(std::vector<uint8_t>(second.begin(), second.end())));
    EXPECT_TRUE(problems.empty());
}

TEST_F(ShareSheetTest, BadPicturesFailWithAnErrorAndWriteNothing) {
    struct Case {
        const char* name;
        ShareRequest request;
    };
    // A 4 by 4 picture needs 64 bytes; with one removed it has 63 and no longer fits its stated
    // size.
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
    // One problem for each failed share, and a completion for each as well: a bad request must not
    // go unanswered.
    EXPECT_EQ(problems.size(), cases.size());
    // Two of the cases carry usable text, so this also shows that a bad picture stops the text
    // from being saved.
    EXPECT_TRUE(namesIn(dir).empty());
}

TEST_F(ShareSheetTest, NumberingContinuesAfterWhatIsThereAndNoDirectoryIsAFailure) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // share looks at the folder.
    std::ofstream(dir / "7.png") << "x";
    std::ofstream(dir / "notes.txt") << "x";
    share({"text only", {}, {}, {}});
    frames(1);
    // The next number is one above the highest in use, 7 + 1 = 8, not the first free one. A name
    // that is not a number, such as notes.txt, does not count.
    EXPECT_EQ(readFile(dir / "8.txt"), "text only");

    // An empty path stands for no directory at all. The picture itself is good here, so the
    // failure comes from having nowhere to save.
    services.shareSheet().setDirectory({});
    share({"nowhere", encodePng(image(1, 1)), {}, {}});
    frames(1);
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Failed}));
    EXPECT_STREQ(shareResultName(results.back()), "Failed");
    EXPECT_EQ(problems.size(), 1u);
}

// The result card the player sees after a share.
class ShareCardTest : public ShareSheetTest {
protected:
    // Top half red; bottom half alternate black and white columns, which a box filter turns grey.
    static RgbaImage screenshot(int w, int h) {
        // All bytes start at 255, which is opaque white; the loop only clears colour channels and
        // leaves alpha alone.
        RgbaImage img{w, h, std::vector<uint8_t>(std::size_t(w * h * 4), 255)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &img.pixels[std::size_t(y * w + x) * 4];
                // Clearing green and blue leaves red. The else below belongs to the row test, so
                // only the lower half gets columns, with the odd ones black.
                if (y < h / 2) p[1] = p[2] = 0;
                else if (x % 2) p[0] = p[1] = p[2] = 0;
            }
        return img;
    }
    // Edges that touch count as inside, so a part may fill its container exactly.
    static bool inside(OverlayRect outer, OverlayRect inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static Vec2 centre(OverlayRect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST_F(ShareCardTest, ASharedScreenshotShowsItsSmallPictureTextAndFileNameUntilOk) {
    share({"I scored 120 points!", {}, screenshot(512, 768), {}});
    ASSERT_EQ(services.overlays().size(), 1u) << "the card is up at once";
    // A copy, so the card's layout can still be read after the presses below have closed it.
    const ServiceOverlay card = *services.topOverlay();
    EXPECT_EQ(card.kind, OverlayKind::ShareResult);
    EXPECT_EQ(card.title, "Shared");
    EXPECT_EQ(card.message, "I scored 120 points!");
    EXPECT_EQ(card.fileName, "0.png") << "the name only, not the path";
    EXPECT_EQ(card.buttonText, "OK");

    ASSERT_NE(card.picture, nullptr);
    const RgbaImage& pic = *card.picture;
    // The longer side is brought down to the limit and the shape is kept: 512 by 768 halves to 256
    // by 384, so this expects a limit of 384.
    EXPECT_EQ(pic.width, 256);
    EXPECT_EQ(pic.height, kSharePictureMaxSide);
    ASSERT_EQ(pic.pixels.size(), std::size_t(pic.width * pic.height * 4));
    const uint8_t* top = &pic.pixels[0];
    // The first pixel of the last row. Each small pixel covers two columns, one white and one
    // black, so averaging gives about 255 / 2 = 127.5, while picking a single source pixel would
    // give 0 or 255.
    const uint8_t* bottom = &pic.pixels[std::size_t((pic.height - 1) * pic.width) * 4];
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{255, 0, 0})) << "rows stay top first";
    EXPECT_NEAR(bottom[0], 128, 2) << "averaged, not sampled";
    EXPECT_NEAR(card.pictureFrame.width / card.pictureFrame.height, 512.0f / 768.0f, 0.01f);

    EXPECT_TRUE(inside({0, 0, kServiceCanvasWidth, kServiceCanvasHeight}, card.card));
    EXPECT_TRUE(inside(card.card, card.pictureFrame));
    EXPECT_TRUE(inside(card.card, card.closeControl));
    // y grows upwards on the service canvas, so the picture is above when its lower edge is higher
    // than the button's top.
    EXPECT_GT(card.pictureFrame.y, card.closeControl.y + card.closeControl.height) << "the picture above the button";

    frames(1);
    EXPECT_EQ(results, std::vector<ShareResult>{ShareResult::Shared}) << "the completion does not wait for OK";
    // The press is reported as handled although it changes nothing, so it does not count as missed
    // by the overlay.
    EXPECT_TRUE(services.pressOverlay(centre(card.pictureFrame)));
    EXPECT_EQ(services.overlays().size(), 1u) << "a tap on the picture is not OK";
    EXPECT_TRUE(services.pressOverlay(centre(card.closeControl)));
    EXPECT_TRUE(services.overlays().empty());
    EXPECT_TRUE(problems.empty());
}

TEST_F(ShareCardTest, TextAloneOrASmallPictureKeepTheirOwnSize) {
    share({"just words", {}, {}, {}});
    // Copied because the first card is left open and is compared with the second one further down.
    const ServiceOverlay words = *services.topOverlay();
    EXPECT_EQ(words.fileName, "0.txt");
    EXPECT_EQ(words.picture, nullptr);
    EXPECT_EQ(words.pictureFrame.width, 0.0f);
    EXPECT_TRUE(inside(words.card, words.closeControl));

    share({"tiny", {}, screenshot(3, 2), {}});
    const ServiceOverlay tiny = *services.topOverlay();
    ASSERT_NE(tiny.picture, nullptr);
    EXPECT_EQ(tiny.picture->width, 3) << "never enlarged";
    EXPECT_EQ(tiny.picture->height, 2);
    // Text-only shares take a number too: 0.txt used up 0, so the picture gets 1.
    EXPECT_EQ(tiny.fileName, "1.png");
    EXPECT_LT(words.card.height, tiny.card.height) << "no room kept for a missing picture";
    // A new card goes on top of the open one and does not replace it.
    EXPECT_EQ(services.overlays().size(), 2u);
}

// The last field of a case says whether the card still shows a picture. Sound pixels are shown
// even when there is nowhere to save them; pixels that do not fit their size, or bytes that are
// not a PNG, give no picture.
TEST_F(ShareCardTest, AFailedShareSaysSoAndNamesNoFile) {
    RgbaImage broken = screenshot(4, 4);
    broken.pixels.pop_back();
    struct Case {
        const char* name;
        bool withDirectory;
        ShareRequest request;
        bool picture;
    };
    const std::vector<Case> cases = {
        {"nowhere to save", false, {"text", {}, screenshot(40, 60), {}}, true},
        {"not a png", true, {"text", {'G', 'I', 'F', '8'}, {}, {}}, false},
        {"pixels do not fit the size", true, {"text", {}, broken, {}}, false},
        {"nothing at all", true, {"", {}, {}, {}}, false},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the first one takes the directory away and the others
        // must fail for their own reason.
        services.shareSheet().setDirectory(c.withDirectory ? dir : fs::path{});
        share(c.request);
        const ServiceOverlay* card = services.topOverlay();
        ASSERT_NE(card, nullptr) << c.name;
        EXPECT_EQ(card->kind, OverlayKind::ShareResult) << c.name;
        EXPECT_EQ(card->title, "Share failed") << c.name;
        EXPECT_EQ(card->fileName, "") << c.name;
        EXPECT_EQ(card->picture != nullptr, c.picture) << c.name;
        // Closed before the next share, so that the top overlay in each round is that case's own
        // card.
        EXPECT_TRUE(services.closeOverlay()) << c.name;
        EXPECT_EQ(services.topOverlay(), nullptr) << c.name;
    }
    frames(1);
    // The completions of all the cases arrive together in one frame, after their cards have been
    // closed.
    EXPECT_EQ(results, std::vector<ShareResult>(cases.size(), ShareResult::Failed));
}

// The platform's own views speak the device's language: the review prompt, the leaderboard (its
// scope, title, button and empty list) and the share card; every other language reads English.
TEST_F(ShareCardTest, ThePlatformViewsAreWordedInTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* review;
        const char* later;
        const char* board;
        const char* scope;
        const char* done;
        const char* shared;
        const char* ok;
        const char* saved;
    };
    const Case cases[] = {
        {"English", "Rate this game", "Not now", "Leaderboard", "All time", "Done", "Shared", "OK", "Saved as 0.png"},
        {"Japanese", "このゲームを評価", "あとで", "ランキング", "全期間", "完了", "シェアしました", "OK",
         "保存先: 1.png"},
        {"Turkish", "Bu oyunu değerlendir", "Şimdi değil", "Lider Tablosu", "Tüm zamanlar", "Tamam", "Paylaşıldı",
         "Tamam", "Kaydedildi: 2.png"},
        {"German", "Rate this game", "Not now", "Leaderboard", "All time", "Done", "Shared", "OK", "Saved as 3.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setDeviceLanguageOverride(c.language);
        // Supplies the longer texts that the table does not spell out. For those the test checks
        // that the view uses the entry for this language, not what the entry says.
        const ServiceTexts& words = serviceTexts(c.language);

        ReviewRequestResult got;
        services.reviewService().requestReviewFlow([&](const ReviewRequestResult& r) { got = r; });
        frames(1);
        // The information is requested afresh in each round, because it can be launched only once.
        services.reviewService().launchReviewFlow(got.info, {});
        ASSERT_NE(services.topOverlay(), nullptr);
        EXPECT_EQ(services.topOverlay()->title, c.review);
        EXPECT_EQ(services.topOverlay()->message, words.reviewMessage);
        EXPECT_EQ(services.topOverlay()->buttonText, c.later);
        services.closeOverlay();
        frames(1);

        // Sign-in gets a frame to complete before the leaderboard is asked for.
        services.gameServices().signIn({});
        frames(1);
        services.gameServices().showLeaderboard("Leaderboard", LeaderboardTimeScope::AllTime, {});
        ASSERT_NE(services.topOverlay(), nullptr);
        const ServiceOverlay board = *services.topOverlay();
        // Only the visible title is translated. The id is what names the board, so it must stay
        // the same in every language.
        EXPECT_EQ(board.leaderboardId, "Leaderboard") << "the board is still the one asked for";
        EXPECT_EQ(board.title, c.board);
        EXPECT_EQ(board.heading, c.scope);
        EXPECT_EQ(board.buttonText, c.done);
        EXPECT_EQ(board.emptyText, words.noScores);
        services.closeOverlay();
        frames(1);

        share({"120!", {}, screenshot(64, 96), {}});
        ASSERT_NE(services.topOverlay(), nullptr);
        EXPECT_EQ(services.topOverlay()->title, c.shared);
        EXPECT_EQ(services.topOverlay()->buttonText, c.ok);
        EXPECT_EQ(services.topOverlay()->fileLine, c.saved);
        services.closeOverlay();
        frames(1);
    }
    // Checked directly, because each share in the loop is saved and its card never shows this
    // text.
    EXPECT_EQ(serviceTexts("Japanese").notSaved, "保存されていません");
    // The override is set through a free function and not through the fixture, so it would carry
    // over to later tests in the same process.
    setDeviceLanguageOverride(std::nullopt);
}

}  // namespace
}  // namespace vt::testing
