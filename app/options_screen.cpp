/*
 * Shows the player's options as a panel over the running scene and puts each change into effect at
 * once. beforeStep() decides when the panel opens or closes, from keys and from requests made
 * since the last frame. While it is open, game time stands still and input is held back from the
 * game. A control's action edits a copy of the current options and hands it to change(), which
 * applies it, stores it and has refresh() rewrite the widgets from the result. Closing gives time
 * and input back, and may reload the scene when the language has changed.
 */
#include "app/options_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "content/OpenOptionsClick.h"
#include "content/shell_parts.h"
#include "content/ui_parts.h"
#include "platform/core/behaviour.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "ride/GamePlayController.h"
#include "ride/playerBIKEControl.h"
#include "ride_ui/SoundController.h"

namespace velotrax::app {
namespace {

using content::ShellWords;

// Above every layer of the scenes' interfaces. One depth for each kind of quad (the drawer
// starts a draw at each change of look or picture, and orders by depth first), so the shapes go
// in a few draws and only each text needs its own.
constexpr int kDepth = 80;
constexpr int kShapes = kDepth + 1, kFills = kDepth + 2, kTexts = kDepth + 3;
// Positions are centres, measured from the middle of the 580-wide panel. The label, 250 wide,
// covers -275 to -25. The bar covers 55 to 205, and its two 52-wide step buttons sit at 21 and
// 239, so the row ends at 265, inside the panel's edge at 290.
constexpr float kRowLabelX = -150, kControlX = 130;
constexpr float kBarWidth = 150, kBarHeight = 30;

// A button's action, called by the interface's click.
class OptionsControl : public vt::Behaviour {
public:
    OptionsControl() { expose("OnClick", &OptionsControl::OnClick); }
    std::string_view typeName() const override { return "OptionsControl"; }
    void OnClick() {
        if (action) action();
    }
    // May be empty, and the click then does nothing; a level bar is created that way and gets its
    // action afterwards.
    std::function<void()> action;
};

const ShellWords kOn{"ON", "オン", "AÇIK"};
const ShellWords kOff{"OFF", "オフ", "KAPALI"};

std::string onOff(bool on) { return (on ? kOn : kOff).here(); }

// Rounded rather than cut off, because levels such as 0.35 have no exact float and could otherwise
// show one percent too low.
std::string percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }

std::string times(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%.2f", double(v));
    return buf;
}

// A language is named in its own words whatever language is in use, so a player who cannot read
// the current one still finds theirs. Any other value, an empty one included, gets the translated
// caption for the device's language.
std::string languageCaption(const std::string& language) {
    if (language == "English") return "English";
    if (language == "Japanese") return "日本語";
    if (language == "Turkish") return "Türkçe";
    return ShellWords{"DEVICE", "端末の言語", "CİHAZ DİLİ"}.here();
}

// Steps of a twentieth, so keys and taps land on round values.
float stepped(float v) { return std::round(v * 20) / 20; }

}  // namespace

// The parts refresh() writes to. The step buttons' actions keep references to the slider members,
// so the struct must stay at one address while the screen is built; tearDown() empties it in place
// rather than allocating a new one.
struct OptionsScreen::Widgets {
    vt::Ref<vt::Slider> music, effects, sensitivity;
    vt::Ref<vt::Label> musicText, effectsText, sensitivityText, recentreText, motionText, languageText, hintsText;
};

OptionsScreen::OptionsScreen(vt::Engine& engine) : engine_(engine), w_(std::make_unique<Widgets>()) {
    // The opener captures this object, so the destructor has to take it back; a later call would
    // otherwise reach a destroyed screen.
    content::setOptionsScreenOpener([this] { requestOpen(); });
}

OptionsScreen::~OptionsScreen() { content::setOptionsScreenOpener(nullptr); }

// Meant to run once before each engine step. The order counts: first a screen whose scene has gone
// is dropped, then held keys are let go, and only then are this frame's wishes to open or close
// looked at. Keys are read unfiltered because the game's own view of them is held back while the
// screen is open.
void OptionsScreen::beforeStep() {
    vt::Input& input = engine_.module<vt::Input>();
    // The name alone would miss a reload of the same scene; there only the emptied root_ tells
    // that the screen's objects are gone.
    if (open_ && (!root_ || engine_.sceneName() != scene_)) {
        // The scene went (a load under the screen): its objects went with it.
        open_ = holdUntilReleased_ = false;
        input.holdBackFromGame(false);
        vt::logInfo("options: closed with the scene it was over");
    }
    // After a close by key, the game gets its input back only once Escape, O and F1 are all up.
    // Without this wait, the Escape that closed the screen could also act as the game's back key.
    if (holdUntilReleased_ && !open_ && !input.unfilteredKeyHeld(vt::Key::Escape) &&
        !input.unfilteredKeyHeld(vt::Key::O) && !input.unfilteredKeyHeld(vt::Key::F1)) {
        holdUntilReleased_ = false;
        input.holdBackFromGame(false);
    }
    // O and F1 both open and close; Escape closes only. The else below keeps one press from doing
    // both in the same frame.
    const bool toggleKey = input.unfilteredKeyWentDown(vt::Key::O) || input.unfilteredKeyWentDown(vt::Key::F1);
    if (open_ && (closeWanted_ || toggleKey || input.unfilteredKeyWentDown(vt::Key::Escape)))
        close();
    else if (!open_ && (openWanted_ || toggleKey))
        open();
    // Cleared even when unused, so an open request made while the screen is already open does not
    // reopen it after it closes.
    openWanted_ = closeWanted_ = false;
}

void OptionsScreen::open() {
    open_ = true;
    holdUntilReleased_ = false;
    scene_ = engine_.sceneName();
    // Saved before it is set to zero. A game that was already paused has 0 here and is still
    // paused after close().
    savedTimeScale_ = engine_.time().timeScale;
    engine_.time().timeScale = 0;
    engine_.module<vt::Input>().holdBackFromGame(true);
    languageAtOpen_ = vt::deviceLanguage();
    // Must come before build(), whose closing refresh() picks the tilt button's caption from it.
    recentred_ = false;
    build();
    vt::logInfo("options: open");
}

void OptionsScreen::close() {
    tearDown();
    open_ = false;
    engine_.time().timeScale = savedTimeScale_;
    vt::Input& input = engine_.module<vt::Input>();
    // Closing by the Back button normally finds none of these keys down, and input returns to the
    // game at once. If one is down, beforeStep() gives it back after the release.
    holdUntilReleased_ = input.unfilteredKeyHeld(vt::Key::Escape) || input.unfilteredKeyHeld(vt::Key::O) ||
                         input.unfilteredKeyHeld(vt::Key::F1);
    input.holdBackFromGame(holdUntilReleased_);
    vt::logInfo("options: closed");
    // Compares the language in force, not the stored choice: going round the list and back to the
    // starting language needs no reload.
    if (vt::deviceLanguage() == languageAtOpen_) return;
    // The scenes write their texts as they are built: rebuild this one, unless that would end a ride.
    const playerBIKEControl* bike = engine_.findBehaviour<playerBIKEControl>();
    // A bike stands at the start on the shell's title too: a ride is under way once it has gone some way.
    const bool riding = bike && bike->currentState == playerstates::playerLive && !GamePlayController::isGameEnded &&
                        GamePlayController::distanceTravelled > 0;
    if (riding)
        vt::logInfo("options: the ride goes on; the new language shows from the next screen");
    else
        engine_.loadScene(scene_);
}

// Destroying the root takes the whole panel with it, as each widget hangs below it. open_, the
// time scale and the input hold are left alone, because the language row also calls this and
// builds the panel again straight away.
void OptionsScreen::tearDown() {
    if (root_) engine_.destroy(*root_);
    root_.reset();
    *w_ = Widgets{};
}

// Applying comes before refresh(), which reads the current options back. The options are written
// to the store on each change, so close() has nothing left to save.
void OptionsScreen::change(const content::PlayerOptions& next) {
    content::applyPlayerOptions(engine_, next, content::languageFixedForRun());
    content::writePlayerOptions(engine_.module<vt::Preferences>().store(), next);
    refresh();
}

// Widgets are written from the options in force and not from what was tapped, so a value that was
// rounded or clamped on the way shows as it really is.
void OptionsScreen::refresh() {
    const content::PlayerOptions& o = content::currentPlayerOptions();
    Widgets& w = *w_;
    if (w.music) w.music->setValue(o.musicVolume);
    if (w.effects) w.effects->setValue(o.effectsVolume);
    // Turns the factor into the bar's share from 0 to 1, the reverse of the sum in the steering
    // row: a factor halfway between the limits fills half the bar.
    if (w.sensitivity)
        w.sensitivity->setValue((o.steeringSensitivity - content::kMinSensitivity) /
                                (content::kMaxSensitivity - content::kMinSensitivity));
    if (w.musicText) w.musicText->text = percent(o.musicVolume);
    if (w.effectsText) w.effectsText->text = percent(o.effectsVolume);
    if (w.sensitivityText) w.sensitivityText->text = times(o.steeringSensitivity);
    if (w.motionText) w.motionText->text = onOff(o.reduceMotion);
    if (w.languageText) w.languageText->text = languageCaption(o.language);
    if (w.hintsText) w.hintsText->text = onOff(o.controlHints);
    if (w.recentreText)
        w.recentreText->text = recentred_ ? ShellWords{"CENTRED", "設定しました", "AYARLANDI"}.here()
                                          : ShellWords{"RE-CENTRE", "今の傾きに", "ŞİMDİKİ EĞİM"}.here();
}

// Builds the panel in the language now in use. Texts are fixed at this point, apart from those
// refresh() rewrites.
void OptionsScreen::build() {
    using content::label;
    using content::panel;
    using content::widgetObject;
    vt::Engine& e = engine_;
    Widgets& w = *w_;
    // The middle of the 640 by 1136 canvas, so positions below it count from the centre.
    vt::SceneObject& root = widgetObject(e, "Options Screen", nullptr, {320, 568});
    root_ = root;
    // Covers the whole canvas and takes the pointer, so a tap beside the panel does not reach the
    // scene's buttons underneath.
    panel(widgetObject(e, "Options Backdrop", &root, {0, 0}), {640, 1136}, {0, 0, 0, 0.6f}, kDepth).catchesPointer = true;
    vt::Sprite& face = panel(widgetObject(e, "Options Panel", &root, {0, 0}), {580, 900}, {0.1f, 0.13f, 0.24f, 1},
                             kShapes);
    face.catchesPointer = true;
    face.cornerRadius = 32;
    label(widgetObject(e, "Label - Options Title", &root, {0, 390}), ShellWords{"OPTIONS", "オプション", "SEÇENEKLER"}.here(),
          48, {500, 70}, kTexts);

    auto button = [&](const std::string& name, vt::SceneObject& parent, vt::Vec2 at, vt::Vec2 size, vt::Color colour,
                      std::function<void()> action) -> vt::SceneObject& {
        vt::SceneObject& b = content::imageButton(e, name, &parent, at, "", size, kShapes);
        vt::Sprite& s = *b.get<vt::Sprite>();
        s.colour = colour;
        // A quarter of the shorter side: 15 for a 236 by 60 button, 13 for a 52 by 52 one.
        s.cornerRadius = std::min(size.x, size.y) / 4;
        b.add<OptionsControl>().action = std::move(action);
        return b;
    };
    auto caption = [&](vt::SceneObject& on, const std::string& name, const std::string& text, vt::Vec2 size,
                       int fontSize) -> vt::Label& {
        return label(widgetObject(e, name, &on, {0, 0}), text, fontSize, size, kTexts);
    };
    auto rowObject = [&](const std::string& name, float y, const ShellWords& words) -> vt::SceneObject& {
        // The row stands at x 0 of the root, so its children can use the column constants
        // directly.
        vt::SceneObject& row = widgetObject(e, "Options Row - " + name, &root, {0, y});
        label(widgetObject(e, "Label - " + name, &row, {kRowLabelX, 0}), words.here(), 28, {250, 64}, kTexts,
              vt::TextAlignment::Left);
        return row;
    };
    const vt::Color buttonColour{0.25f, 0.32f, 0.55f, 1};
    const vt::Color stepColour{0.2f, 0.26f, 0.45f, 1};

    // A level: "-", a bar that takes a tap at the level it should show, "+", the value on the bar.
    auto levelRow = [&](const std::string& name, float y, const ShellWords& words, vt::Ref<vt::Slider>& slider,
                        vt::Ref<vt::Label>& valueText, std::function<void(float)> setShare) {
        // setShare receives the wanted level as a share from 0 to 1. The row does not move its
        // slider itself; that happens when the change comes back through refresh().
        vt::SceneObject& row = rowObject(name, y, words);
        // The slider is taken by reference because it is assigned only further down, after both
        // buttons exist. It refers to a member of Widgets, which outlives this call. The level is
        // read at the press, so repeated taps add up: 0.50, 0.55, 0.60.
        auto nudge = [&slider, setShare](float by) {
            return [&slider, setShare, by] {
                if (slider) setShare(std::clamp(slider->value() + by, 0.0f, 1.0f));
            };
        };
        caption(button("Options Less - " + name, row, {kControlX - kBarWidth / 2 - 34, 0}, {52, 52}, stepColour,
                       nudge(-0.05f)),
                "Label - Less", "-", {48, 48}, 34);
        caption(button("Options More - " + name, row, {kControlX + kBarWidth / 2 + 34, 0}, {52, 52}, stepColour,
                       nudge(0.05f)),
                "Label - More", "+", {48, 48}, 34);
        // Created without an action, since the action needs the finished bar to work out where it
        // was tapped.
        vt::SceneObject& bar = button("Options Bar - " + name, row, {kControlX, 0}, {kBarWidth, kBarHeight},
                                      {0.05f, 0.06f, 0.12f, 1}, {});
        vt::SceneObject& fillObject = widgetObject(e, "Options Fill - " + name, &bar, {0, 0});
        vt::Sprite& fill = panel(fillObject, {kBarWidth, kBarHeight}, {0.35f, 0.75f, 0.55f, 1}, kFills);
        auto& s = bar.add<vt::Slider>();
        s.foreground = fill;
        slider = s;
        valueText = caption(bar, "Label - Value", "", {kBarWidth, kBarHeight + 6}, 22);
        // A tap on the bar sets the level under it.
        bar.get<OptionsControl>()->action = [this, &bar, setShare] {
            auto& ui = engine_.module<vt::UiRoot>();
            const float x = ui.screenToCanvas(engine_.module<vt::Input>().pointerPosition()).x;
            const float left = bar.position().x - kBarWidth / 2;
            // With its centre at 320 + 130 = 450 on the canvas, the bar starts at 375. A tap at
            // 412 gives 37 / 150, about 0.247, which a volume row rounds to 0.25.
            setShare(std::clamp((x - left) / kBarWidth, 0.0f, 1.0f));
        };
    };
    // A switch or a choice: one button showing the value.
    auto choiceRow = [&](const std::string& name, float y, const ShellWords& words, vt::Ref<vt::Label>& valueText,
                         std::function<void()> action) {
        vt::SceneObject& row = rowObject(name, y, words);
        valueText = caption(button("Options Button - " + name, row, {kControlX, 0}, {236, 60}, buttonColour,
                                   std::move(action)),
                            "Label - Value", "", {224, 52}, 26);
    };

    // Edits a copy of the options in force, so fields the edit does not touch keep their values.
    // The actions capture this helper by value, because build() has long returned when a click
    // comes.
    auto with = [this](auto edit) {
        content::PlayerOptions o = content::currentPlayerOptions();
        edit(o);
        change(o);
    };
    // A tap at 0.72 of the bar is 14.4 twentieths, rounded to 14, and sets the volume to 0.70.
    levelRow("Music", 290, {"MUSIC VOLUME", "音楽の音量", "MÜZİK SESİ"}, w.music, w.musicText,
             [with](float v) { with([v](content::PlayerOptions& o) { o.musicVolume = stepped(v); }); });
    levelRow("Effects", 195, {"EFFECTS VOLUME", "効果音の音量", "EFEKT SESİ"}, w.effects, w.effectsText, [with](float v) {
        with([v](content::PlayerOptions& o) { o.effectsVolume = stepped(v); });
        // Heard at the new level.
        if (SoundController* sounds = SoundController::Static.get()) sounds->PlayClickSound();
    });
    levelRow("Sensitivity", 100, {"STEERING", "操作の感度", "DİREKSİYON"}, w.sensitivity, w.sensitivityText,
             [with](float v) {
                 // Here the factor is rounded, not the share. Rounding can step past a limit that
                 // is no multiple of a twentieth, hence the clamp after it.
                 with([v](content::PlayerOptions& o) {
                     o.steeringSensitivity = std::clamp(
                         stepped(content::kMinSensitivity + v * (content::kMaxSensitivity - content::kMinSensitivity)),
                         content::kMinSensitivity, content::kMaxSensitivity);
                 });
             });
    choiceRow("Recentre", 5, {"TILT CENTRE", "傾きの中心", "EĞİM MERKEZİ"}, w.recentreText, [this, with] {
        // The tilt the device is held at now becomes level. Keys and sticks rest level, so there
        // it only puts back the level rest (a held key must not become the centre).
        const vt::Input& input = engine_.module<vt::Input>();
        const vt::Vec3 now = input.steersByKeys() ? vt::kLevelTilt : input.unadjustedAcceleration();
        // Set before the change, because the refresh() inside it chooses the caption. The button
        // then reads as centred until the screen is next opened.
        recentred_ = true;
        with([now](content::PlayerOptions& o) {
            for (int i = 0; i < 3; ++i) o.tiltCentre[i] = std::clamp(now[i], -content::kMaxTiltCentre, content::kMaxTiltCentre);
        });
    });
    choiceRow("Motion", -90, {"REDUCE MOTION", "揺れを減らす", "HAREKETİ AZALT"}, w.motionText,
              [with] { with([](content::PlayerOptions& o) { o.reduceMotion = !o.reduceMotion; }); });
    choiceRow("Language", -185, {"LANGUAGE", "言語", "DİL"}, w.languageText, [this, with] {
        with([](content::PlayerOptions& o) {
            const auto* at = std::find(std::begin(content::kOptionLanguages), std::end(content::kOptionLanguages),
                                       o.language);
            // Moves on to the next language in the list. The last one, and a stored language the
            // list does not hold, both lead to the first.
            const auto* next = (at == std::end(content::kOptionLanguages) || at + 1 == std::end(content::kOptionLanguages))
                                   ? std::begin(content::kOptionLanguages)
                                   : at + 1;
            o.language = std::string(*next);
        });
        // The screen's own texts in the new language at once.
        tearDown();
        build();
    });
    choiceRow("Hints", -280, {"KEY HINTS", "キー操作の案内", "TUŞ İPUÇLARI"}, w.hintsText,
              [with] { with([](content::PlayerOptions& o) { o.controlHints = !o.controlHints; }); });

    // Only asks; close() runs from beforeStep(), ahead of an engine step, and not in the middle of
    // the button's click.
    caption(button("Options Back", root, {0, -385}, {260, 72}, {0.55f, 0.32f, 0.12f, 1}, [this] { requestClose(); }),
            "Label - Back", ShellWords{"BACK", "戻る", "GERİ"}.here(), {240, 60}, 32);
    // Needs every reference set above: the value labels were made empty and get their first texts
    // here.
    refresh();
}

}  // namespace velotrax::app
