// The shell in English, Japanese, Turkish and German, through the real "Game" scene: captions,
// texts and pictures per language, and every sprite name the widgets ask for, now or in a later
// state, is in the atlas.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <set>

#include "shell_fixture.h"

#include "content/ride_values.h"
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
        const auto image = sprite->image();
        EXPECT_TRUE(image && !image->empty()) << n << " has no pixels";
        if (image) {
            EXPECT_EQ(vt::Vec2(float(image->width), float(image->height)), sprite->size) << n;
        }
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

// Every text the player can meet in the game's own scenes (labels and the captions of the
// pictures), keyed by the object's place in the scene, once the scene has started in the language.
std::map<std::string, std::string> textsOfScene(const std::string& language, std::string_view scene) {
    resetRideStatics();
    vt::setDeviceLanguageOverride(language);
    auto engine = std::make_unique<vt::Engine>();
    content::registerContent(*engine);
    std::map<std::string, std::string> texts;
    if (!engine->loadSceneNow(scene)) return texts;
    for (int i = 0; i < 3; ++i) engine->step(1.0f / 60);
    const vt::UiRoot& ui = engine->module<vt::UiRoot>();
    for (const auto& o : engine->objects()) {
        if (!o || o->isBeingDestroyed()) continue;
        std::string path = o->name();
        for (const vt::SceneObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        for (const vt::Label* l : o->getAll<vt::Label>()) texts[path + " label"] = l->text;
        for (const vt::Sprite* s : o->getAll<vt::Sprite>())
            if (const vt::SpriteInfo* info = ui.atlas().find(s->spriteName); info && !info->caption.empty())
                texts[path + " picture"] = info->caption;
    }
    engine.reset();
    resetRideStatics();
    vt::setDeviceLanguageOverride(std::nullopt);
    return texts;
}

// In Japanese and Turkish no word stays English, except those the localisation table keeps
// English in Japanese and the game's name there.
TEST(ShellTexts, NoEnglishWordIsLeftInJapaneseOrTurkish) {
    vt::setLogToStderr(false);
    // The Japanese column keeps these English, and shows the English share picture.
    const std::set<std::string> keptEnglish{"SCORE", "SCORE: 0", "HIGHSCORE !", "BEST SCORE: 0", "SHARE"};
    std::vector<std::string_view> scenes{content::kLogoScene, content::kLoadingScene, content::kShellScene,
                                         content::kHighwayScene};
    for (std::string_view s : content::kShowcaseScenes) scenes.push_back(s);
    for (std::string_view scene : scenes) {
        const auto english = textsOfScene("English", scene);
        EXPECT_FALSE(english.empty()) << scene;
        for (const char* language : {"Japanese", "Turkish"}) {
            SCOPED_TRACE(std::string(language) + " " + std::string(scene));
            const auto local = textsOfScene(language, scene);
            for (const auto& [where, text] : english) {
                const bool hasWord = std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(c); });
                if (!hasWord || text == "VELOTRAX") continue;
                if (std::string(language) == "Japanese" && keptEnglish.count(text)) continue;
                auto it = local.find(where);
                if (it != local.end() && it->second == text) ADD_FAILURE() << where << " stays \"" << text << "\"";
            }
        }
    }
    vt::setLogToStderr(true);
}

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
