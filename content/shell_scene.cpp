// The shell scene "Game". The ride is the highway's world and controls; over it sit the shell's
// widgets by the exact names the shell's script looks up: the backdrop, the title group, the
// playing group, the pause screen, the items and settings panels, the end popup and the tutorial.
// Everything the script looks up is built active; the script hides what starts hidden.
#include "content/shell_scene.h"

#include "content/ControlHints.h"
#include "content/ShowWhilePlaying.h"

#include "content/ride_assets.h"
#include "content/ride_scene.h"
#include "content/shell_parts.h"
#include "content/ui_parts.h"
#include "platform/core/device.h"
#include "platform/ui/button.h"
#include "shell/GameScript.h"
#include "shell/ItemsClick.h"
#include "shell/MoreClick.h"
#include "shell/PauseClick.h"
#include "shell/RestartClick.h"
#include "shell/ResumeClick.h"
#include "shell/ScoreClick.h"
#include "shell/SettingsClick.h"
#include "shell/StartClick.h"
#include "shell/takeScreenShot.h"

namespace velotrax::content {

std::string ShellWords::here() const {
    const std::string language = vt::deviceLanguage();
    if (language == "Japanese") return japanese;
    if (language == "Turkish") return turkish;
    return english;
}

vt::SceneObject& imageButton(vt::Engine& e, std::string name, vt::SceneObject* parent, vt::Vec2 at,
                             std::string spriteName, vt::Vec2 size, int depth) {
    vt::SceneObject& o = widgetObject(e, std::move(name), parent, at);
    picture(o, std::move(spriteName), size, depth);
    o.add<vt::Button>();
    return o;
}

namespace {

// The title group: the picture, the selected vehicle, the information box with the leaderboard
// and more-games buttons, start, items and settings. The backdrop sits behind it and swallows
// taps meant for the ride's controls.
void titleScreen(vt::Engine& e) {
    using namespace ShellDepth;
    vt::SceneObject& black = widgetObject(e, "black", nullptr, {320, 568});
    panel(black, {640, 1136}, {0.02f, 0.03f, 0.08f, 0.6f}, Backdrop).catchesPointer = true;

    picture(widgetObject(e, "title", nullptr, {320, 930}), "menu_English", {560, 220}, Title);
    picture(widgetObject(e, "penguin", nullptr, {320, 690}), "car1", {320, 200}, Title);

    // The frame's own rounded fill shades the text's ground; a square panel under it showed its
    // corners past the frame's round ones.
    vt::SceneObject& info = widgetObject(e, "Infopopup", nullptr, {320, 480});
    picture(widgetObject(e, "info 1", &info, {0, 0}), "frame1", {500, 150}, Title + 1);
    label(widgetObject(e, "Label - Info Text", &info, {0, 0}),
          "Tilt your device left or right to steer and collect all the coins!", 27, {440, 120}, Title + 2);
    info.add<ControlHints>();
    imageButton(e, "btn_leaderboard", &info, {-240, -300}, "leaderboard_button", {96, 96}, Title)
        .add<ScoreClick>();
    imageButton(e, "btn_more", &info, {240, -300}, "more_button", {96, 96}, Title).add<MoreClick>();

    imageButton(e, "btn_start", nullptr, {320, 310}, "start_English", {300, 96}, Title).add<StartClick>();
    imageButton(e, "btn_items", nullptr, {250, 180}, "change_English", {220, 72}, Title).add<ItemsClick>();
    imageButton(e, "btn_settings", nullptr, {410, 180}, "settings_button", {96, 96}, Title).add<SettingsClick>();
}

// The run's score, coin counter and pause button, and the pause screen's two buttons.
void playingScreen(vt::Engine& e) {
    using namespace ShellDepth;
    label(widgetObject(e, "Label - Score", nullptr, {180, 1085}), "SCORE: 0", 40, {320, 60}, Playing,
          vt::TextAlignment::Left);
    vt::SceneObject& money = widgetObject(e, "money", nullptr, {430, 1085});
    picture(widgetObject(e, "Coin Icon", &money, {-50, 0}), "coin_icon", {46, 46}, Playing);
    label(widgetObject(e, "Label - Coin", &money, {40, 0}), "0", 40, {130, 60}, Playing, vt::TextAlignment::Left);
    imageButton(e, "pause", nullptr, {590, 1085}, "pause_button", {80, 80}, Playing).add<PauseClick>();

    // Both above the medium-rectangle advert that pause puts at the bottom (500 canvas units high).
    imageButton(e, "btn_play", nullptr, {320, 770}, "resume_button", {180, 180}, Pause).add<ResumeClick>();
    imageButton(e, "btn_replay", nullptr, {320, 590}, "restart_button", {120, 120}, Pause).add<RestartClick>();
}

}  // namespace

void buildShellScene(vt::Engine& e, const RideValues& values) {
    // The script first, so it starts (and freezes time) before anything else of the scene.
    auto& script = e.createObject("GameScript").add<GameScript>();
    script.EndSound = e.module<RideAssets>().sounds().endOfRun;

    buildRideWorld(e, values);
    vt::SceneObject& controls = buildRideControls(e, values);

    titleScreen(e);
    playingScreen(e);
    auto& shown = controls.add<ShowWhilePlaying>();
    shown.playingMarker = controls.engine().findActive("Label - Score");
    for (const char* name : {"Brake", "Nitro", "CameraView", "Speedometer"})
        if (vt::SceneObject* c = controls.findChild(name)) shown.controls.push_back(c);
    // The nitrous gauge's counter and bar go with the nitrous button. The gauge itself stays on:
    // enabling it again would reload the reserve from the stored count after every pause.
    if (vt::SceneObject* gauge = e.findActive("NitrousGauge"))
        for (const char* name : {"NitrousCount", "NitrousScaler"})
            if (vt::SceneObject* part = gauge->findChild(name)) shown.controls.push_back(part);
    buildItemsPanel(e);
    buildSettingsPanel(e);
    buildEndPopup(e);
    buildTutorial(e);

    e.createObject("ScreenShot").add<takeScreenShot>();
}

}  // namespace velotrax::content
