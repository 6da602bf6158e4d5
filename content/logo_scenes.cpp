// The logo screen that opens the game and the loading screen. The logo panel fades in over
// 0.6 s ("Panel Open") and out over 0.2 s ("Panel Close") on a black backdrop that stays, so the
// loading picture shown at 3 s sits on black while "Game" is made.
#include "content/shell_parts.h"
#include "content/shell_scene.h"
#include "content/ui_parts.h"
#include "platform/render/camera.h"
#include "platform/tween/easing.h"
#include "platform/ui/alpha_widget.h"
#include "platform/ui/state_animation.h"
#include "shell/LoadingScript.h"
#include "shell/MCLoadingManager.h"

namespace velotrax::content {
namespace {

constexpr vt::Color kBlack{0, 0, 0, 1};

void plainCamera(vt::Engine& e) {
    vt::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag(vt::Camera::kMainTag);
    auto& camera = cam.add<vt::Camera>();
    camera.clear = vt::CameraClear::Background;
    camera.background = kBlack;
}

}  // namespace

void buildLogoScene(vt::Engine& e) {
    plainCamera(e);
    panel(widgetObject(e, "Backdrop", nullptr, {320, 568}), {640, 1136}, kBlack, 0);

    vt::SceneObject& logo = widgetObject(e, "Logo Panel", nullptr, {320, 568});
    logo.add<vt::AlphaWidget>(0.0f);
    auto& animator = logo.add<vt::StateAnimation>();
    animator.addState("Panel Open", {vt::AnimationStep::alpha(1, 0.6f, 0, vt::Ease::OutQuad)});
    animator.addState("Panel Close", {vt::AnimationStep::alpha(0, 0.2f, 0, vt::Ease::InQuad)});
    panel(logo, {640, 1136}, {0.97f, 0.97f, 0.95f, 1}, 1);
    picture(widgetObject(e, "Maker Logo", &logo, {0, 60}), "car1", {360, 225}, 2);
    vt::SceneObject& caption = widgetObject(e, "Label - Maker", &logo, {0, -120});
    label(caption, ShellWords{"VELOTRAX STUDIO", "VELOTRAX スタジオ", "VELOTRAX STÜDYO"}.here(), 48, {600, 70}, 3).colour =
        {0.15f, 0.15f, 0.2f, 1};
    caption.setActive(false);

    vt::SceneObject& loading = widgetObject(e, "Loading Anim", nullptr, {320, 200});
    label(loading, ShellWords{"LOADING...", "読み込み中...", "YÜKLENİYOR..."}.here(), 36, {400, 60}, 4);
    loading.setActive(false);

    auto& manager = e.createObject("LoadingManager").add<MCLoadingManager>();
    manager.logoAnimator = animator;
    manager.textObject = caption;
    manager.loadingAnim = loading;
}

void buildLoadingScene(vt::Engine& e) {
    plainCamera(e);
    // The script names the picture for the device's language when it starts.
    picture(widgetObject(e, "loading", nullptr, {320, 568}), "loading_English", {640, 1136}, 0);
    e.createObject("LoadingScript").add<LoadingScript>();
}

}  // namespace velotrax::content
