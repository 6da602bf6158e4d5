// The shell scene's panels: the items panel (six vehicles to choose or buy, the coin balance and
// the rewarded video), the settings panel (music and sound switches), the end popup (score, the
// high-score caption or best score, restart, share, leaderboard) and the tutorial overlay.
#include <array>
#include <string>

#include "content/OpenOptionsClick.h"
#include "content/OpenRideKitClick.h"
#include "content/shell_parts.h"
#include "content/ui_parts.h"
#include "platform/core/device.h"
#include "platform/ui/button.h"
#include "shell/ItemsCloseClick.h"
#include "shell/LoadLevel.h"
#include "shell/Localisation.h"
#include "shell/RestartClick.h"
#include "shell/ScoreClick.h"
#include "shell/SettingsCloseClick.h"
#include "shell/ShareClick.h"
#include "shell/ToggleButton.h"
#include "shell/UseClick.h"
#include "shell/VideoClick.h"

namespace velotrax::content {
namespace {

using namespace ShellDepth;

constexpr std::array<int, 6> kPrices{0, 500, 1000, 2000, 5000, 10000};
// Columns of the two rows; the rows' heights are the shell manager's own (owned -13 / -157).
constexpr std::array<float, 3> kColumns{-180, 0, 180};
constexpr std::array<float, 2> kPictureRows{56, -92};
constexpr float kPictureHeight = 84, kBuyButtonHeight = 40;
// A vehicle not yet owned has its buy button lower than an owned one's (the manager's rows).
constexpr std::array<float, 2> kBuyRows{-35, -179};

std::string priceCaption(int price) { return price == 0 ? ShellWords{"FREE", "無料", "BEDAVA"}.here() : std::to_string(price); }

// A knob on its background: the background takes clicks too, so the whole switch flips.
void settingsSwitch(vt::Engine& e, vt::SceneObject& settings, const char* knobName, int type, float y,
                    const ShellWords& caption) {
    label(widgetObject(e, std::string("Label - ") + (type == 0 ? "Music" : "Sound"), &settings, {-110, y}),
          caption.here(), 38, {220, 60}, Panel + 2);
    vt::SceneObject& bg = imageButton(e, std::string(knobName) + " bg", &settings, {120, y}, "on_bg@sprite",
                                      {96, 48}, Panel + 2);
    const std::string knobSprite = "toggle_on_" + std::string(toggleSuffix(vt::deviceLanguage()));
    vt::SceneObject& knob = imageButton(e, knobName, &bg, {19, -1}, knobSprite, {44, 44}, Panel + 3);
    auto& toggle = knob.add<ToggleButton>();
    toggle.toggleBg = bg;
    toggle.type = type;
    knob.get<vt::Button>()->bindClick(toggle, "ToggleMove");
    bg.get<vt::Button>()->bindClick(toggle, "ToggleMove");
}

// The title's items button stays up under an open panel; a dim layer over the whole canvas covers
// it and takes the taps that miss the panel.
void panelBackdrop(vt::Engine& e, vt::SceneObject& panelObject) {
    const vt::Vec3 at = panelObject.position();
    vt::SceneObject& dim = widgetObject(e, "Panel Backdrop", &panelObject, {320 - at.x, 568 - at.y});
    panel(dim, {640, 1136}, {0, 0, 0, 0.45f}, Panel - 1).catchesPointer = true;
}

}  // namespace

void buildItemsPanel(vt::Engine& e) {
    vt::SceneObject& items = widgetObject(e, "Items", nullptr, {320, 600});
    panelBackdrop(e, items);
    vt::Sprite& itemsFace = panel(items, {580, 620}, {0.1f, 0.13f, 0.24f, 0.97f}, Panel);
    itemsFace.catchesPointer = true;
    itemsFace.cornerRadius = 32;
    label(widgetObject(e, "Label - Items", &items, {0, 255}), ShellWords{"BIKES", "バイク", "MOTORLAR"}.here(), 44,
          {400, 60}, Panel + 1);
    imageButton(e, "btn_items_close", &items, {255, 265}, "close_button", {64, 64}, Panel + 2).add<ItemsCloseClick>();
    picture(widgetObject(e, "Coin Icon", &items, {-50, 180}), "coin_icon", {44, 44}, Panel + 1);
    label(widgetObject(e, "Label - Coin2", &items, {40, 180}), "0", 38, {140, 56}, Panel + 1, vt::TextAlignment::Left);

    for (int i = 0; i < 6; ++i) {
        const vt::Vec2 at{kColumns[i % 3], kPictureRows[i / 3]};
        vt::SceneObject& car = widgetObject(e, "car picture " + std::to_string(i + 1), &items, at);
        picture(car, "car" + std::to_string(i + 1), {150, kPictureHeight}, Panel + 1);
        // The price reads in the gap between the picture (its wheels at the bottom) and the buy
        // button; an owned vehicle's button moves up over it.
        const float buttonY = kBuyRows[i / 3];
        const float gapTop = at.y - kPictureHeight / 2, gapBottom = buttonY + kBuyButtonHeight / 2;
        label(widgetObject(e, "Label - Price", &car, {0, (gapTop + gapBottom) / 2 - at.y}), priceCaption(kPrices[i]),
              20, {150, gapTop - gapBottom}, Panel + 2);
        // Laid out by the shell manager from ownership; placed here as not owned.
        vt::SceneObject& use = imageButton(e, "btn_use" + std::to_string(i + 1), &items, {at.x, buttonY},
                                           "buy_English", {150, 40}, Panel + 2);
        use.setTag("Use" + std::to_string(i + 1));
        use.add<UseClick>();
    }
    imageButton(e, "btn_video", &items, {0, -250}, "video_English", {260, 72}, Panel + 2).add<VideoClick>();
}

void buildSettingsPanel(vt::Engine& e) {
    vt::SceneObject& settings = widgetObject(e, "Settings", nullptr, {320, 600});
    panelBackdrop(e, settings);
    picture(widgetObject(e, "settings_bg", &settings, {0, 0}), "settings_English@sprite", {520, 420}, Panel)
        .catchesPointer = true;
    imageButton(e, "btn_settings_close", &settings, {225, 175}, "close_button", {64, 64}, Panel + 2)
        .add<SettingsCloseClick>();
    settingsSwitch(e, settings, "toggle_on", 0, 50, {"MUSIC", "音楽", "MÜZİK"});
    settingsSwitch(e, settings, "toggle_on2", 1, -40, {"SOUND", "効果音", "SES"});
    // The showcase of the shell's popups; its first scene sets time going again.
    vt::SceneObject& demo = imageButton(e, "btn_showcase", &settings, {-120, -150}, "", {220, 60}, Panel + 2);
    demo.get<vt::Sprite>()->colour = {0.3f, 0.35f, 0.5f, 1};
    demo.get<vt::Sprite>()->cornerRadius = 16;
    label(widgetObject(e, "Label - Showcase", &demo, {0, 0}), ShellWords{"SHOWCASE", "ショーケース", "VİTRİN"}.here(),
          30, {210, 50}, Panel + 3);
    auto& load = demo.add<LoadLevel>();
    demo.get<vt::Button>()->bindClick(load, "LoadTitle");
    // Beside it, the second menu flow (bikes, environments, power-ups), with no command line.
    vt::SceneObject& kit = imageButton(e, "btn_ride_kit", &settings, {120, -150}, "", {220, 60}, Panel + 2);
    kit.get<vt::Sprite>()->colour = {0.55f, 0.32f, 0.12f, 1};
    kit.get<vt::Sprite>()->cornerRadius = 16;
    label(widgetObject(e, "Label - Ride Kit", &kit, {0, 0}), ShellWords{"GARAGE", "ガレージ", "GARAJ"}.here(),
          30, {210, 50}, Panel + 3);
    kit.add<OpenRideKitClick>();
    // The player's options, on a tab under the panel so the panel itself keeps its layout.
    vt::SceneObject& options = imageButton(e, "btn_options", &settings, {0, -262}, "", {300, 64}, Panel + 2);
    options.get<vt::Sprite>()->colour = {0.16f, 0.42f, 0.36f, 1};
    options.get<vt::Sprite>()->cornerRadius = 16;
    label(widgetObject(e, "Label - Options", &options, {0, 0}), ShellWords{"OPTIONS", "オプション", "SEÇENEKLER"}.here(),
          30, {280, 50}, Panel + 3);
    options.add<OpenOptionsClick>();
}

void buildEndPopup(vt::Engine& e) {
    // Between the coin counter at the top and the medium-rectangle advert the game over puts at
    // the bottom (500 canvas units high), so that every button of it can be seen and tapped.
    vt::SceneObject& popup = widgetObject(e, "Endpopup", nullptr, {320, 790});
    vt::Sprite& popupFace = panel(popup, {540, 500}, {0.12f, 0.14f, 0.24f, 0.97f}, EndPopup);
    popupFace.catchesPointer = true;
    popupFace.cornerRadius = 32;
    label(widgetObject(e, "Label - Game Over", &popup, {0, 190}),
          ShellWords{"GAME OVER", "ゲームオーバー", "OYUN BİTTİ"}.here(), 56, {500, 80}, EndPopup + 1);
    label(widgetObject(e, "Label - Score Text", &popup, {0, 120}), "SCORE", 38, {480, 50}, EndPopup + 1);
    label(widgetObject(e, "Label - End Score", &popup, {0, 48}), "0", 96, {480, 110}, EndPopup + 1);
    panel(widgetObject(e, "fx_effect", &popup, {0, -52}), {440, 80}, {1, 0.8f, 0.2f, 0.35f}, EndPopup + 1).cornerRadius = 20;
    label(widgetObject(e, "Label - Highscore", &popup, {0, -52}), "HIGHSCORE !", 46, {480, 60}, EndPopup + 2);
    label(widgetObject(e, "Label - Best Score", &popup, {0, -52}),
          std::string(localisedTexts(vt::deviceLanguage()).strBestScore) + "0", 38, {480, 60}, EndPopup + 2);
    imageButton(e, "btn_restart", &popup, {-170, -170}, "restart_button", {110, 110}, EndPopup + 1)
        .add<RestartClick>();
    imageButton(e, "03_play", &popup, {10, -170}, "share_en", {200, 66}, EndPopup + 1).add<ShareClick>();
    imageButton(e, "btn_end_leaderboard", &popup, {185, -170}, "leaderboard_button", {96, 96}, EndPopup + 1)
        .add<ScoreClick>();
}

void buildTutorial(vt::Engine& e) {
    vt::SceneObject& tutorial = widgetObject(e, "Tutorial", nullptr, {320, 700});
    picture(tutorial, "tutorial_tilt", {420, 280}, Tutorial);
    label(widgetObject(e, "Label - Tutorial", &tutorial, {0, -105}),
          ShellWords{"TILT TO STEER", "傾けて操作", "EĞEREK SÜR"}.here(), 40, {400, 50}, Tutorial + 1);
}

}  // namespace velotrax::content
