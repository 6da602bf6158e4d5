// The ride's HUD. Widgets sit in the 640 x 1136 canvas (origin bottom-left); the ride kit's 3D
// texts (the "+ 10" award and the nitrous counter) sit in a corner of the world of their own,
// far below the road, seen only by an orthographic interface camera drawn over the main one. The
// end of a run shows the ride kit's end-of-run screen (end_of_run_screen.cpp).
#include <string>
#include <vector>

#include "content/PauseSilence.h"
#include "content/RideShellLink.h"
#include "content/ride_assets.h"
#include "content/ride_kit_scenes.h"
#include "content/ride_scene.h"
#include "content/shell_parts.h"
#include "content/ui_parts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"
#include "ride/GamePlayController.h"
#include "ride_ui/BrakeControl.h"
#include "ride_ui/CameraViewControl.h"
#include "ride_ui/NitrousControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/SpeedoMeter.h"
#include "ride_ui/TiltTuto.h"
#include "ride_ui/UIControl.h"
#include "ride_ui/tweens.h"
#include "shell/ButtonPause.h"
#include "shell/Localisation.h"

namespace velotrax::content {
namespace {

// Where the 3D HUD lives, and how many world units the interface camera shows top to bottom.
constexpr vt::Vec3 kHudWorld{0, -5000, 0};
constexpr float kHudHalfHeight = 10;

struct HoldButtonLook {
    const char* name;
    std::string caption;
    vt::Vec2 at;
    vt::Color colour;
};

vt::SceneObject& holdButton(vt::Engine& e, vt::SceneObject& hud, const HoldButtonLook& look) {
    vt::SceneObject& o = widgetObject(e, look.name, &hud, look.at);
    panel(o, {170, 170}, look.colour, 5).cornerRadius = 30;
    o.add<vt::HoldButton>();
    captioned(e, o, "Caption", look.caption, 34, {0, 0}, {170, 60}, 6);
    return o;
}

vt::SceneObject& text3d(vt::Engine& e, vt::SceneObject& parent, std::string name, vt::Vec3 at, std::string text,
                        float characterSize, vt::Color colour) {
    vt::SceneObject& o = e.createObject(std::move(name), &parent);
    o.setLocalPosition(at);
    auto& t = o.add<vt::Text3D>(std::move(text));
    t.characterSize = characterSize;
    t.colour = colour;
    return o;
}

// The interface camera and the 3D HUD: award message and nitrous gauge.
void hud3d(vt::Engine& e, RideAssets& a, const HudValues& v, UIControl& hud) {
    vt::SceneObject& cam = e.createObject("UI Camera");
    cam.setPosition(kHudWorld + vt::Vec3(0, 0, -10));
    auto& camera = cam.add<vt::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kHudHalfHeight;
    camera.nearClip = 0.1f;
    camera.farClip = 50;
    camera.depth = 1;
    camera.clear = vt::CameraClear::DepthOnly;

    vt::SceneObject& world = e.createObject("HUD 3D");
    world.setPosition(kHudWorld);

    // The award: slides in from the right and switches itself off again 2.5 s later.
    vt::SceneObject& message = e.createObject("CoinMessage", &world);
    message.setLocalPosition({0, 5.5f, 0});
    auto& entrance = message.add<tweens>();
    entrance.buttonTween = Tweenbuttons::slideToRightSide;
    entrance.canDisableOnComplete = true;
    vt::SceneObject& text = text3d(e, message, "CoinMessageText", vt::Vec3(0), "+ 10", 0.05f, {1, 0.85f, 0.1f, 1});
    message.setActive(false);
    hud.messageParent = message;
    hud.coinMessageText = text.get<vt::Text3D>();

    // The nitrous gauge above the nitrous button: a three-digit counter over a bar that shows the
    // reserve (full at 100, shrinking to its left end) and turns away when the gauge leaves.
    vt::SceneObject& gauge = e.createObject("NitrousGauge", &world);
    gauge.setLocalPosition({3.7f, -3.55f, 0});  // the bar clear of the button's top edge (y -4.54)
    vt::SceneObject& scaler = e.createObject("NitrousScaler", &gauge);
    scaler.setLocalPosition({0, -0.5f, 0.2f});
    vt::SceneObject& bar = addPart(e, scaler, "NitrousBar", a.shiftedBox({2.6f, 0.5f, 0.1f}, {1.3f, 0, 0}),
                                   a.colour("nitrous", {0.15f, 0.45f, 0.95f, 1}), {-1.3f, 0, 0});
    vt::SceneObject& counter = text3d(e, gauge, "NitrousCount", {0, 0.3f, 0}, "000", 0.03f, {1, 1, 1, 1});
    auto& indicator = gauge.add<NitrousIndicator>();
    indicator.nitrousDecrementSpeed = v.nitrousDecrementSpeed;
    indicator.countDown = counter.get<vt::Text3D>();
    indicator.scaler = scaler;
    indicator.bar = bar;
}

// The ride's pause: a button under the score that opens a popup with a resume button, over a
// fade that darkens the ride; time stops once the fade is in, and the sound is quiet meanwhile.
// The popup's backdrop takes every tap, so nothing of the ride under it is pressed.
vt::SceneObject& ridePause(vt::Engine& e, vt::SceneObject& hud) {
    constexpr int kDepth = 40;
    vt::SceneObject& fade = widgetObject(e, "PauseFade", &hud, {320, 568});
    picture(fade, "pause_fade@sprite", {640, 1136}, kDepth).colour = {0, 0, 0, 0};
    vt::SceneObject& popup = widgetObject(e, "PausePopup", &hud, {320, 640});
    panel(widgetObject(e, "Backdrop", &popup, {0, -72}), {640, 1136}, {0, 0, 0, 0}, kDepth + 1).catchesPointer = true;
    picture(popup, "popup_panel@sprite", {420, 420}, kDepth + 2).catchesPointer = true;
    captioned(e, popup, "Label - Paused", ShellWords{"PAUSED", "一時停止中", "DURAKLATILDI"}.here(), 52, {0, 120},
              {400, 70}, kDepth + 3);
    vt::SceneObject& resume = imageButton(e, "ResumeButton", &popup, {0, -60}, "resume_button", {150, 150}, kDepth + 3);
    popup.setActive(false);

    vt::SceneObject& button = imageButton(e, "PauseButton", &hud, {65, 985}, "pause_button", {80, 80}, 5);
    auto& pause = button.add<ButtonPause>();
    pause.popUp = popup;
    pause.fadeImage = fade;
    auto& silence = button.add<PauseSilence>();
    button.get<vt::Button>()->bindClick(pause, "PopupOpen");
    button.get<vt::Button>()->bindClick(silence, "PopupOpen");
    resume.get<vt::Button>()->bindClick(pause, "PopupClose");
    resume.get<vt::Button>()->bindClick(silence, "PopupClose");
    return button;
}

}  // namespace

vt::SceneObject& buildRideControls(vt::Engine& e, const RideValues& v) {
    RideAssets& a = e.module<RideAssets>();
    vt::SceneObject& root = e.createObject("HUD");
    auto& hud = root.add<UIControl>();
    hud.needleRotations = v.hud.needleRotations;
    vt::SceneObject& loading = widgetObject(e, "Loading", &root, {320, 568});
    panel(loading, {640, 1136}, {0, 0, 0, 1}, 30);
    loading.setActive(false);
    hud.Loading = loading;
    hud3d(e, a, v.hud, hud);

    // Controls: brake and nitrous are held, the view button steps the chase camera. They sit
    // above the bottom advert slot (about 100 canvas units high), so a banner never covers them.
    vt::SceneObject& brake =
        holdButton(e, root, {"Brake", ShellWords{"BRAKE", "ブレーキ", "FREN"}.here(), {110, 225}, {0.8f, 0.15f, 0.15f, 1}});
    brake.add<BrakeControl>();
    vt::SceneObject& nitro =
        holdButton(e, root, {"Nitro", ShellWords{"NITRO", "ニトロ", "NİTRO"}.here(), {530, 225}, {0.15f, 0.4f, 0.9f, 1}});
    nitro.add<NitrousControl>();
    vt::SceneObject& view = widgetObject(e, "CameraView", &root, {575, 985});
    panel(view, {100, 80}, {0.2f, 0.2f, 0.25f, 0.8f}, 5).cornerRadius = 16;
    view.add<vt::Button>();
    captioned(e, view, "Caption", ShellWords{"VIEW", "視点", "AÇI"}.here(), 28, {0, 0}, {100, 40}, 6);
    view.add<CameraViewControl>();

    // Speedometer: a dial, its needle turned by SpeedoMeter, a mark lit while braking.
    vt::SceneObject& dial = widgetObject(e, "Speedometer", &root, {320, 205});
    panel(dial, {220, 130}, {0.08f, 0.08f, 0.1f, 1}, 3).cornerRadius = 24;
    vt::SceneObject& needle = widgetObject(e, "Needle", &dial, {0, -45});
    auto& needleSprite = panel(needle, {8, 100}, {1, 0.3f, 0.1f, 1}, 4);
    needleSprite.pivot = {0.5f, 0};
    vt::SceneObject& brakeMark = widgetObject(e, "BrakeMark", &dial, {0, 40});
    panel(brakeMark, {60, 16}, {1, 0.1f, 0.1f, 1}, 4);
    brakeMark.setActive(false);
    hud.speedoMeterNeedle = needle;
    auto& speedo = dial.add<SpeedoMeter>();
    speedo.hud = hud;
    speedo.topSpeed = v.hud.speedoTopSpeed;
    speedo.brakeMark = brakeMark;
    return root;
}

void buildRideHud(vt::Engine& e, const RideValues& v, const HudParts& parts) {
    vt::SceneObject& root = buildRideControls(e, v);

    // Score and coins, written by the shell manager.
    vt::SceneObject& score = widgetObject(e, "Label - Score", &root, {170, 1085});
    auto& scoreLabel = label(score, std::string(localisedTexts(vt::deviceLanguage()).strScore) + ": 0", 40, {300, 60},
                             2, vt::TextAlignment::Left);
    vt::SceneObject& money = widgetObject(e, "money", &root, {520, 1085});
    vt::SceneObject& coinIcon = widgetObject(e, "Coin Icon", &money, {-70, 0});
    panel(coinIcon, {46, 46}, {1, 0.8f, 0.15f, 1}, 2).cornerRadius = 23;  // a coin's round face
    vt::SceneObject& coinText = widgetObject(e, "Label - Coin", &money, {20, 0});
    label(coinText, "0", 40, {150, 60}, 2, vt::TextAlignment::Left);

    // The tilt card starts the run when it goes.
    vt::SceneObject& card = widgetObject(e, "TiltTuto", &root, {320, 640});
    panel(card, {480, 260}, {0.05f, 0.05f, 0.1f, 0.75f}, 10).cornerRadius = 28;
    captioned(e, card, "Label - Tilt", ShellWords{"TILT TO STEER", "傾けて操作", "EĞEREK SÜR"}.here(), 48, {0, 50},
              {460, 70}, 11);
    captioned(e, card, "Label - Keys", ShellWords{"KEEP CLEAR OF TRAFFIC", "車をよけて走ろう", "ARAÇLARA ÇARPMA"}.here(),
              30, {0, -30}, {460, 50}, 11);
    card.add<TiltTuto>().controller = *parts.controller;

    // The ride kit's own end-of-run screen takes the place of the shell's popup; it hides the
    // controls that would sit over it.
    std::vector<vt::SceneObject*> controls;
    for (const char* name : {"Brake", "Nitro", "CameraView", "Speedometer"}) controls.push_back(root.findChild(name));
    controls.push_back(&ridePause(e, root));
    if (vt::SceneObject* gauge = e.findActive("NitrousGauge"))
        for (const char* name : {"NitrousCount", "NitrousScaler"}) controls.push_back(gauge->findChild(name));
    buildEndOfRunScreen(e, *parts.controller, controls);

    RideShellLink& link = *parts.link;
    link.scoreObject = score;
    link.scoreLabel = scoreLabel;
    link.coinObject = money;
    link.coinText = coinText;
    link.musicSource = parts.musicObject->get<vt::AudioSource>();
    link.soundSource = parts.sounds->object().get<vt::AudioSource>();
    link.endSound = e.module<RideAssets>().sounds().endOfRun;
    link.controller = *parts.controller;
    link.vehicleCount = int(v.bikes.size());
}

}  // namespace velotrax::content
