// The shell in English, Japanese, Turkish and German, through the real "Game" scene: captions,
// texts and pictures per language, and every sprite name the widgets ask for, now or in a later
// state, is in the atlas.
#include <ostream>

#include "shell_fixture.h"

#include "content/shell_sprites.h"

namespace velotrax::testing {
namespace {

struct Language {
    const char* name;
    const char* ext;           // the switches' suffix
    const char* score;         // strScore
    const char* share;         // "03_play"
    const char* frame;         // "info 1"
    const char* title;         // "title"
    const char* highscore;     // "Label - Highscore"
    const char* shareStart;    // the share message's first words
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.name; }

class ShellInLanguage : public ShellGame, public ::testing::WithParamInterface<Language> {
protected:
    ShellInLanguage() : ShellGame(std::string(GetParam().name)) {}

    // Every sprite name the scene's widgets carry, hidden ones included.
    std::vector<std::string> spriteNamesInScene() {
        std::vector<std::string> names;
        for (const auto& o : engine.objects())
            if (o && !o->isBeingDestroyed())
                for (vt::Sprite* s : o->getAll<vt::Sprite>())
                    if (!s->spriteName.empty()) names.push_back(s->spriteName);
        return names;
    }
};

TEST_P(ShellInLanguage, CaptionsTextsAndPicturesFollowTheDeviceLanguage) {
    const Language& l = GetParam();
    const bool localised = std::string(l.name) == "Japanese" || std::string(l.name) == "Turkish";
    loadGame();
    frames(1);
    EXPECT_EQ(manager().strLang, l.name);
    EXPECT_EQ(manager().strScore, l.score);
    EXPECT_EQ(manager().lblScore->text, std::string(l.score) + ": 0");
    EXPECT_EQ(manager().m_HighscoreObject->get<vt::Label>()->text, l.highscore);
    EXPECT_EQ(manager().strShare.substr(0, std::string(l.shareStart).size()), l.shareStart);
    EXPECT_EQ(logged("DoLocalization2"), localised ? 1 : 0);
    EXPECT_EQ(spriteOf("title"), l.title);
    EXPECT_EQ(spriteOf("info 1"), l.frame);
    EXPECT_EQ(spriteOf("btn_start"), std::string("start_") + (localised ? l.name : "English"));
    const vt::Label& info = *named("Label - Info Text").get<vt::Label>();
    const std::string expectedInfo =
        std::string(l.name) == "Japanese" ? ""
        : std::string(l.name) == "Turkish"
            ? "Cihazını sağa veya sola eğerek arabanızı kontrol edin ve tüm altınları toplayın!"
            : "Tilt your device left or right to steer and collect all the coins!";
    EXPECT_EQ(info.text, expectedInfo);
    EXPECT_EQ(info.fontSize, std::string(l.name) == "Turkish" ? 25 : 27);
    EXPECT_EQ(manager().m_Endpopup->findChild("03_play")->get<vt::Sprite>()->spriteName, l.share);

    tap("btn_items");
    EXPECT_EQ(spriteOf("btn_use1"), "selected");
    EXPECT_EQ(spriteOf("btn_use2"), std::string("buy_") + l.name);
    tap("btn_items_close");
    tap("btn_settings");
    EXPECT_EQ(spriteOf("toggle_on"), std::string("toggle_on_") + l.ext);
    tap("btn_settings_close");

    // Every name asked for now, and those of later states, is a picture of the atlas.
    std::vector<std::string> names = spriteNamesInScene();
    for (const char* later : {"select_", "buy_", "loading_"}) names.push_back(later + std::string(l.name));
    for (const char* later : {"toggle_on_", "toggle_off_"}) names.push_back(later + std::string(l.ext));
    for (int i = 1; i <= 6; ++i) names.push_back("car" + std::to_string(i));
    names.insert(names.end(), {"selected", "on_bg@sprite", "off_bg@sprite", l.share});
    for (const std::string& n : names) {
        const vt::SpriteInfo* sprite = ui().atlas().find(n);
        ASSERT_NE(sprite, nullptr) << n;
        EXPECT_TRUE(sprite->pixels && !sprite->pixels->empty()) << n << " has no pixels";
    }
    // Buttons that speak carry a caption in the language, the same in the atlas as in the table.
    const std::string buy = std::string("buy_") + l.name;
    EXPECT_FALSE(content::shellSpriteCaption(buy).empty());
    EXPECT_EQ(ui().atlas().find(buy)->caption, content::shellSpriteCaption(buy));
    if (std::string(l.name) == "Turkish") {
        EXPECT_EQ(ui().atlas().find("start_Turkish")->caption, "BAŞLA");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShellInLanguage,
    ::testing::Values(Language{"English", "en", "SCORE", "share_en", "frame1", "menu_English", "HIGHSCORE !", "I got"},
                      Language{"Japanese", "ja", "SCORE", "share_en", "frame1_japanese", "menu_Japanese", "HIGHSCORE !",
                               "Velotraxで"},
                      Language{"Turkish", "tr", "SKOR", "share_tr", "frame1", "menu_Turkish", "YUKSEK SKOR !",
                               "Velotrax oyununda"},
                      Language{"German", "en", "SCORE", "share_en", "frame1", "menu_English", "HIGHSCORE !", "I got"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellGame, ALanguageNoPictureIsMadeForShowsNothingAndIsLoggedOnce) {
    vt::setDeviceLanguageOverride("Klingon");
    loadGame();
    frames(1);
    tap("btn_items");
    EXPECT_EQ(spriteOf("btn_use2"), "buy_Klingon");
    ui().drawList();
    ui().drawList();
    int warnings = 0;
    for (const std::string& l : lines) warnings += l.find("'buy_Klingon'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace velotrax::testing
