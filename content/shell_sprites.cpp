#include "content/shell_sprites.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include "content/ride_values.h"
#include "content/shell_art.h"
#include "platform/ui/sprite_atlas.h"

namespace velotrax::content {
namespace {

using Captions = std::map<std::string, std::string, std::less<>>;

// A caption in the three languages the shell speaks; every other language reads English.
struct Words {
    const char* english;
    const char* japanese;
    const char* turkish;
    std::string in(const std::string& language) const {
        if (language == "Japanese") return japanese;
        if (language == "Turkish") return turkish;
        return english;
    }
};

constexpr vt::Color kWhite{1, 1, 1, 1};
constexpr vt::Color kRim{1, 1, 1, 0.85f};

vt::Color shade(vt::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A picture's size, known at once, and its pixels, painted when a drawer first asks for them.
struct Picture {
    vt::Vec2 size;
    std::shared_ptr<const vt::LazyPicture> lazy;
};

Picture later(int w, int h, std::function<void(PixelPainter&)> paint, vt::Color background = {0, 0, 0, 0}) {
    return {{float(w), float(h)}, std::make_shared<const vt::LazyPicture>([w, h, background, paint = std::move(paint)] {
                PixelPainter p(w, h, background);
                paint(p);
                return p.take();
            })};
}

Picture buttonPicture(int w, int h, vt::Color colour) {
    return later(w, h, [w, h, colour](PixelPainter& p) {
        p.roundedBox(1, 1, w - 2.0f, h - 2.0f, h * 0.35f, colour, shade(colour, 0.7f), kRim, 3);
        p.roundedBox(6, 4, w - 12.0f, h * 0.38f, h * 0.2f, {1, 1, 1, 0.22f}, {1, 1, 1, 0.05f});  // gloss
    });
}

// The caption strip across a panel picture's top, painted rows 14 to 66 from the top.
constexpr float kStripTop = 14, kStripHeight = 52, kStripInset = 16;

Picture panelPicture(int w, int h, vt::Color colour) {
    return later(w, h, [w, h, colour](PixelPainter& p) {
        p.roundedBox(1, 1, w - 2.0f, h - 2.0f, 28, colour, shade(colour, 0.75f), kRim, 4);
        p.roundedBox(kStripInset, kStripTop, w - 2 * kStripInset, kStripHeight, 18, {1, 1, 1, 0.16f},
                     {1, 1, 1, 0.04f});
    });
}

// That strip as a caption area (fractions from the bottom-left).
std::pair<vt::Vec2, vt::Vec2> stripArea(const Picture& panel) {
    const float w = panel.size.x, h = panel.size.y;
    return {{kStripInset / w, 1 - (kStripTop + kStripHeight) / h}, {1 - kStripInset / w, 1 - kStripTop / h}};
}

Picture framePicture(int w, int h, vt::Color colour) {
    return later(w, h, [w, h, colour](PixelPainter& p) {
        p.roundedBox(2, 2, w - 4.0f, h - 4.0f, 24, {0.04f, 0.05f, 0.11f, 0.8f}, {0.02f, 0.03f, 0.08f, 0.86f}, colour,
                     6);
    });
}

Picture iconButton(vt::Color colour, std::function<void(PixelPainter&)> icon) {
    return later(96, 96, [colour, icon = std::move(icon)](PixelPainter& p) {
        p.roundedBox(2, 2, 92, 92, 30, colour, shade(colour, 0.7f), kRim, 3);
        icon(p);
    });
}

Picture discPicture(int size, vt::Color colour, vt::Color rim) {
    return later(size, size, [size, colour, rim](PixelPainter& p) {
        p.disc(size / 2.0f, size / 2.0f, size / 2.0f - 1, rim);
        p.disc(size / 2.0f, size / 2.0f, size / 2.0f - 4, colour);
    });
}

// The vehicle as it is ridden: the ride's bike of the same place, in its colours.
Picture vehiclePicture(const BikeValues& bike) {
    return later(240, 150, [body = bike.body, trim = bike.trim, rider = bike.rider](PixelPainter& p) {
        p.roundedBox(2, 2, 236, 146, 22, {0.95f, 0.95f, 1, 0.95f}, {0.75f, 0.8f, 0.9f, 0.95f}, {0.2f, 0.25f, 0.4f, 1},
                     3);
        p.roundedBox(10, 128, 220, 6, 3, {0.3f, 0.3f, 0.35f, 0.6f}, {0.3f, 0.3f, 0.35f, 0.6f});  // the road
        p.motorbike(20, 10, 200, 124, body, trim, rider);
    });
}

Picture starPicture(vt::Color colour) {
    return later(96, 96, [colour](PixelPainter& p) {
        // Five spokes from the centre make a star that reads well at any size.
        for (int i = 0; i < 5; ++i) {
            const float a = -1.5708f + i * 1.2566f;
            p.line(48, 50, 48 + 42 * std::cos(a), 50 + 42 * std::sin(a), 16, colour);
        }
        p.disc(48, 50, 20, colour);
    });
}

Picture heartPicture(vt::Color colour) {
    return later(96, 96, [colour](PixelPainter& p) {
        p.disc(33, 36, 20, colour);
        p.disc(63, 36, 20, colour);
        p.line(18, 46, 48, 80, 16, colour);
        p.line(78, 46, 48, 80, 16, colour);
        p.disc(48, 52, 18, colour);
    });
}

Picture coinsPicture(vt::Color colour) {
    return later(96, 96, [colour](PixelPainter& p) {
        for (float dy : {22.0f, 0.0f, -22.0f}) {
            p.roundedBox(16, 48 + dy, 64, 22, 11, colour, shade(colour, 0.7f), shade(colour, 0.5f), 3);
        }
    });
}

// The loading screen: the first bike over a progress bar, and room below the bar for the words.
constexpr int kLoadingWidth = 180, kLoadingHeight = 320;
constexpr vt::Color kLoadingBackground{0.04f, 0.05f, 0.1f, 1};
constexpr float kLoadingBarBottom = 170, kLoadingCaptionTop = 182, kLoadingCaptionBottom = 222;

Picture loadingPicture() {
    return later(
        kLoadingWidth, kLoadingHeight,
        [](PixelPainter& p) {
            p.roundedBox(20, 150, 140, kLoadingBarBottom - 150, 10, {0.2f, 0.22f, 0.3f, 1}, {0.15f, 0.16f, 0.22f, 1});
            p.roundedBox(22, 152, 90, 16, 8, {1, 0.8f, 0.2f, 1}, {0.95f, 0.55f, 0.1f, 1});
            const BikeValues& bike = highwayValues().bikes.front();
            p.motorbike(45, 60, 90, 70, bike.body, bike.trim, bike.rider);
        },
        kLoadingBackground);
}

// The words' strip under the bar, as fractions from the bottom-left, at a fixed size that keeps
// every language's word on one line there.
constexpr float kLoadingCaptionSize = 44;
std::pair<vt::Vec2, vt::Vec2> loadingCaptionArea() {
    constexpr float w = kLoadingWidth, h = kLoadingHeight, inset = 12;
    return {{inset / w, 1 - kLoadingCaptionBottom / h}, {1 - inset / w, 1 - kLoadingCaptionTop / h}};
}

struct Catalogue {
    std::vector<std::pair<std::string, vt::SpriteInfo>>* sprites;
    Captions* captions;
    // captionSize 0 lets the drawer fit the caption to its area (the whole picture unless the
    // returned entry says otherwise).
    vt::SpriteInfo& add(std::string name, const Picture& picture, std::string caption = {}, float captionSize = 0) {
        vt::SpriteInfo info;
        info.size = picture.size;
        info.picture = picture.lazy;
        info.caption = caption;
        info.captionSize = captionSize;
        if (!caption.empty()) (*captions)[name] = std::move(caption);
        return sprites->emplace_back(std::move(name), std::move(info)).second;
    }
};

// "car1".."car6" are the ride's bikes in the items panel's order.
void vehicles(Catalogue& c) {
    const std::vector<BikeValues>& bikes = highwayValues().bikes;
    for (std::size_t i = 0; i < bikes.size(); ++i) c.add("car" + std::to_string(i + 1), vehiclePicture(bikes[i]));
}

void vehicleButtons(Catalogue& c) {
    const Picture select = buttonPicture(200, 60, {0.2f, 0.7f, 0.3f, 1});
    const Picture buy = buttonPicture(200, 60, {0.95f, 0.55f, 0.1f, 1});
    const Picture loading = loadingPicture();
    const Words selectWords{"SELECT", "選択", "SEÇ"}, buyWords{"BUY", "購入", "SATIN AL"};
    const Words loadingWords{"LOADING...", "読み込み中...", "YÜKLENİYOR..."};
    // One picture per family, shared by every language; only the caption differs.
    for (const std::string& language : knownLanguageNames()) {
        c.add("select_" + language, select, selectWords.in(language));
        c.add("buy_" + language, buy, buyWords.in(language));
        vt::SpriteInfo& screen = c.add("loading_" + language, loading, loadingWords.in(language), kLoadingCaptionSize);
        std::tie(screen.captionMin, screen.captionMax) = loadingCaptionArea();
    }
    c.add("selected", later(200, 60, [](PixelPainter& p) {
              p.roundedBox(1, 1, 198, 58, 21, {0.15f, 0.45f, 0.95f, 1}, {0.1f, 0.3f, 0.7f, 1}, kRim, 3);
              p.tick(80, 10, 40, 40, 7, kWhite);
          }));
}

// The pictures the title screen swaps per language; the scene is built with the English ones.
void titleScreen(Catalogue& c) {
    const Words startWords{"START", "スタート", "BAŞLA"};
    const Words changeWords{"BIKES", "バイク", "MOTORLAR"};
    const Words videoWords{"+50 VIDEO", "+50 動画", "+50 VİDEO"};
    const Words settingsWords{"SETTINGS", "設定", "AYARLAR"};
    const Words titleWords{"VELOTRAX", "ベロトラックス", "VELOTRAX"};
    const Picture start = buttonPicture(300, 96, {0.95f, 0.35f, 0.1f, 1});
    const Picture change = buttonPicture(220, 72, {0.2f, 0.55f, 0.9f, 1});
    const Picture video = buttonPicture(260, 72, {0.6f, 0.25f, 0.85f, 1});
    const Picture settings = panelPicture(260, 210, {0.13f, 0.16f, 0.28f, 0.97f});
    for (const char* language : {"English", "Japanese", "Turkish"}) {
        const std::string l = language;
        const Picture title = later(280, 110, [](PixelPainter& p) {
            p.roundedBox(2, 2, 276, 106, 30, {0.98f, 0.75f, 0.15f, 1}, {0.9f, 0.35f, 0.1f, 1}, kWhite, 5);
        });
        // One line of title whatever the language: seven Japanese characters need a smaller size.
        c.add("menu_" + l, title, titleWords.in(l), l == "Japanese" ? 64 : 0);
        c.add("start_" + l, start, startWords.in(l));
        c.add("change_" + l, change, changeWords.in(l));
        c.add("video_" + l, video, videoWords.in(l));
        vt::SpriteInfo& panel = c.add("settings_" + l + "@sprite", settings, settingsWords.in(l));
        std::tie(panel.captionMin, panel.captionMax) = stripArea(settings);
    }
}

constexpr float kKnobCaption = 14;

void switches(Catalogue& c) {
    const Words on{"ON", "オン", "AÇIK"}, off{"OFF", "オフ", "KAPALI"};
    const Picture onKnob = discPicture(64, {1, 1, 1, 1}, {0.1f, 0.55f, 0.2f, 1});
    const Picture offKnob = discPicture(64, {0.85f, 0.85f, 0.88f, 1}, {0.35f, 0.35f, 0.4f, 1});
    constexpr vt::Color onInk{0.1f, 0.45f, 0.18f, 1}, offInk{0.3f, 0.3f, 0.35f, 1};
    const std::array<std::pair<const char*, const char*>, 3> suffixes{{{"en", "English"}, {"ja", "Japanese"}, {"tr", "Turkish"}}};
    for (auto [ext, language] : suffixes) {
        // Small enough that every language's word stays on one line in the knob, and dark on its
        // light face.
        c.add(std::string("toggle_on_") + ext, onKnob, on.in(language), kKnobCaption).captionColour = onInk;
        c.add(std::string("toggle_off_") + ext, offKnob, off.in(language), kKnobCaption).captionColour = offInk;
    }
    c.add("on_bg@sprite", later(128, 64, [](PixelPainter& p) {
              p.roundedBox(1, 1, 126, 62, 31, {0.3f, 0.85f, 0.4f, 1}, {0.15f, 0.6f, 0.25f, 1}, kRim, 3);
          }));
    c.add("off_bg@sprite", later(128, 64, [](PixelPainter& p) {
              p.roundedBox(1, 1, 126, 62, 31, {0.45f, 0.45f, 0.5f, 1}, {0.3f, 0.3f, 0.35f, 1}, kRim, 3);
          }));
}

void endPopup(Catalogue& c) {
    const Picture shareButton = buttonPicture(220, 72, {0.1f, 0.6f, 0.85f, 1});
    c.add("share_en", shareButton, "SHARE");
    c.add("share_tr", shareButton, "PAYLAŞ");
    c.add("frame1", framePicture(460, 200, {1, 0.8f, 0.2f, 1}));
    // The instruction wraps over two lines at a size of its own, as the other languages' label does.
    c.add("frame1_japanese", framePicture(460, 200, {1, 0.5f, 0.6f, 1}), "スマホを左右に傾けて運転し、コインを全部集めよう！",
          27);
}

void icons(Catalogue& c) {
    constexpr vt::Color blue{0.2f, 0.45f, 0.85f, 1}, green{0.2f, 0.7f, 0.3f, 1}, grey{0.35f, 0.37f, 0.45f, 1};
    c.add("pause_button", iconButton(blue, [](PixelPainter& p) {
              p.line(36, 28, 36, 68, 12, kWhite);
              p.line(60, 28, 60, 68, 12, kWhite);
          }));
    c.add("resume_button", iconButton(green, [](PixelPainter& p) {
              // A solid play triangle; the lines along its edges round its corners.
              p.triangle({36, 26}, {36, 70}, {70, 48}, kWhite);
              p.line(36, 26, 36, 70, 8, kWhite);
              p.line(36, 26, 70, 48, 8, kWhite);
              p.line(36, 70, 70, 48, 8, kWhite);
          }));
    c.add("restart_button", iconButton({0.95f, 0.55f, 0.1f, 1}, [](PixelPainter& p) {
              p.ring(48, 50, 22, 9, kWhite);
              p.line(62, 20, 72, 34, 9, kWhite);
              p.line(72, 34, 56, 38, 9, kWhite);
          }));
    c.add("settings_button", iconButton(grey, [grey](PixelPainter& p) {
              for (int i = 0; i < 8; ++i) {
                  const float a = i * 0.7854f;
                  p.line(48, 48, 48 + 30 * std::cos(a), 48 + 30 * std::sin(a), 12, kWhite);
              }
              p.disc(48, 48, 20, kWhite);
              p.disc(48, 48, 9, grey);
          }));
    c.add("close_button", iconButton({0.85f, 0.2f, 0.2f, 1}, [](PixelPainter& p) {
              p.line(30, 30, 66, 66, 10, kWhite);
              p.line(66, 30, 30, 66, 10, kWhite);
          }));
    c.add("leaderboard_button", iconButton({0.1f, 0.6f, 0.6f, 1}, [](PixelPainter& p) {
              p.line(30, 70, 30, 50, 12, kWhite);
              p.line(48, 70, 48, 28, 12, kWhite);
              p.line(66, 70, 66, 42, 12, kWhite);
          }));
    c.add("more_button", iconButton({0.55f, 0.3f, 0.8f, 1}, [](PixelPainter& p) {
              for (float x : {28.0f, 48.0f, 68.0f}) p.disc(x, 48, 8, kWhite);
          }));
    c.add("coin_icon", discPicture(64, {1, 0.82f, 0.2f, 1}, {0.8f, 0.55f, 0.05f, 1}));
    // The overlay writes its words in the language.
    c.add("tutorial_tilt", later(300, 200, [](PixelPainter& p) {
              p.roundedBox(2, 2, 296, 196, 30, {0.05f, 0.05f, 0.12f, 0.85f}, {0.05f, 0.05f, 0.12f, 0.85f}, kRim, 4);
              p.roundedBox(115, 30, 70, 130, 14, {0.25f, 0.25f, 0.3f, 1}, {0.15f, 0.15f, 0.2f, 1}, kWhite, 3);  // a phone
              p.line(60, 95, 95, 75, 8, {1, 0.8f, 0.2f, 1});
              p.line(240, 95, 205, 75, 8, {1, 0.8f, 0.2f, 1});
          }));
}

// The showcase popups' pictures, badges included.
void showcase(Catalogue& c) {
    const vt::Color red{0.9f, 0.15f, 0.15f, 1};
    c.add("star@sprite", starPicture({1, 0.8f, 0.1f, 1}));
    c.add("heart_normal@sprite", heartPicture(red));
    c.add("heart_dim@sprite", heartPicture({0.5f, 0.45f, 0.45f, 1}));
    c.add("coins_normal@sprite", coinsPicture({1, 0.8f, 0.2f, 1}));
    c.add("coins_dim@sprite", coinsPicture({0.55f, 0.5f, 0.45f, 1}));
    c.add("popup_panel@sprite", panelPicture(260, 300, {0.15f, 0.2f, 0.35f, 0.97f}));
    // A ride's pause fade: tinted opaque white it darkens the ride under the popup.
    c.add("pause_fade@sprite", later(4, 4, [](PixelPainter&) {}, {0.02f, 0.03f, 0.08f, 0.6f}));
    for (const char* count : {"01", "02"}) {
        const Picture badge = discPicture(48, red, kWhite);
        const std::string n = count[0] == '0' ? std::string(count + 1) : std::string(count);
        c.add(std::string("count_") + count + "@sprite", badge, n);
        c.add(std::string("message_alram_") + count + "@sprite", badge, n);
        c.add(std::string("achivement_alram_") + count + "@sprite", badge, n);
    }
}

// Made once per process: the pictures never change, and every engine's atlas shares them, each
// painted when it is first drawn.
struct Painted {
    std::vector<std::pair<std::string, vt::SpriteInfo>> sprites;
    Captions captions;
};
const Painted& painted() {
    static const Painted all = [] {
        Painted p;
        Catalogue c{&p.sprites, &p.captions};
        vehicles(c);
        vehicleButtons(c);
        titleScreen(c);
        switches(c);
        endPopup(c);
        icons(c);
        showcase(c);
        return p;
    }();
    return all;
}

}  // namespace

const std::vector<std::string>& knownLanguageNames() {
    static const std::vector<std::string> names{
        "Afrikaans", "Arabic",     "Basque",   "Belarusian", "Bulgarian",  "Catalan",   "Chinese",    "Czech",
        "Danish",    "Dutch",      "English",  "Estonian",   "Faroese",    "Finnish",   "French",     "German",
        "Greek",     "Hebrew",     "Hungarian", "Icelandic", "Indonesian", "Italian",   "Japanese",   "Korean",
        "Latvian",   "Lithuanian", "Norwegian", "Polish",    "Portuguese", "Romanian",  "Russian",    "SerboCroatian",
        "Slovak",    "Slovenian",  "Spanish",  "Swedish",    "Thai",       "Turkish",   "Ukrainian",  "Vietnamese",
        "Hindi",     "Unknown"};
    return names;
}

void registerShellSprites(vt::SpriteAtlas& atlas) {
    for (const auto& [name, info] : painted().sprites) atlas.add(name, info);
}

std::string_view shellSpriteCaption(std::string_view spriteName) {
    const Captions& table = painted().captions;
    auto it = table.find(spriteName);
    return it == table.end() ? std::string_view{} : std::string_view(it->second);
}

const Captions& shellSpriteCaptions() { return painted().captions; }

}  // namespace velotrax::content
