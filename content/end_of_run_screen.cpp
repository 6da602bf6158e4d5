// The ride kit's end-of-run screen, in each riding environment: a popup with the run's coins,
// distance and best distance that grows into view before a spinning glow, the "NEW" sticker, and
// the play-again, main-menu and share buttons that the screen slides in. It lives in a corner of
// the world of its own, seen by its own orthographic camera over the ride; 14 canvas units make a
// world unit there, so the buttons' slide of 40 units starts them just past the screen's side.
#include <string>

#include "content/EndScreenButtons.h"
#include "content/ride_kit_art.h"
#include "content/ride_kit_parts.h"
#include "content/ride_kit_scenes.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "ride/FxParticle.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"

namespace velotrax::content {
namespace {

constexpr vt::Vec3 kScreenOrigin{0, -9000, 0};
constexpr float kScreenUnits = 1.0f / 14;

constexpr vt::Color kWhite{1, 1, 1, 1};
constexpr vt::Color kMuted{0.7f, 0.76f, 0.9f, 1};
constexpr vt::Color kGold{1, 0.8f, 0.25f, 1};

ButtonStyle wide(float height, float caption) {
    ButtonStyle s;
    s.size = {400, height};
    s.radius = height * 0.32f;
    s.captionSize = caption;
    return s;
}

}  // namespace

vt::SceneObject& buildEndOfRunScreen(vt::Engine& e, GamePlayController& controller,
                                     const std::vector<vt::SceneObject*>& hiddenWhileShown) {
    RideKitArt& art = e.module<RideKitArt>();
    const KitUi ui{e, art, kScreenOrigin, kScreenUnits};
    vt::SceneObject& root = ui.node(nullptr, "EndOfRunScreen", {0, 0});
    // Over the ride and its interface camera.
    vt::Camera& camera = ui.camera("EndScreen Camera", &root, 2);

    // The glow behind the popup's head, grown from nothing and kept turning.
    vt::SceneObject& glow = ui.node(&root, "Glow", {0, 330}, KitLayer::Back);
    glow.add<vt::Renderer>(art.rays(ui.units(470), 12, {1, 0.78f, 0.3f, 0.75f}),
                           art.glowing("kit rays", {1, 1, 1, 0.999f}));
    glow.setLocalScale(vt::Vec3(0));

    // The popup, grown from a third of its size with a slight overshoot.
    vt::SceneObject& popup = ui.node(&root, "Popup", {0, 190});
    popup.setLocalScale(vt::Vec3(0.3f));
    plate(ui, popup, "Frame", {0, 0}, {512, 512}, 44, {1, 0.7f, 0.25f, 1}, {0.75f, 0.3f, 0.1f, 1},
          KitLayer::Plate + 0.2f);
    plate(ui, popup, "Plate", {0, 0}, {500, 500}, 38, {0.1f, 0.13f, 0.27f, 0.97f}, {0.04f, 0.05f, 0.13f, 0.97f});
    plate(ui, popup, "Header", {0, 200}, {500, 100}, 38, {1, 0.62f, 0.15f, 1}, {0.9f, 0.4f, 0.08f, 1}, KitLayer::Rim);
    text(ui, popup, "Title", {0, 202}, "GAME OVER", 56, kWhite);
    text(ui, popup, "CoinsLabel", {-200, 90}, "COINS", 34, kMuted, vt::TextAnchor::MiddleLeft);
    vt::Text3D& coins = text(ui, popup, "CoinsText", {200, 90}, "0", 56, kWhite, vt::TextAnchor::MiddleRight);
    text(ui, popup, "DistanceLabel", {-200, -10}, "DISTANCE", 34, kMuted, vt::TextAnchor::MiddleLeft);
    vt::Text3D& distance = text(ui, popup, "DistanceText", {200, -10}, "0", 56, kWhite, vt::TextAnchor::MiddleRight);
    plate(ui, popup, "BestBand", {0, -140}, {440, 100}, 24, {0.02f, 0.03f, 0.08f, 0.8f}, {0.02f, 0.03f, 0.08f, 0.8f},
          KitLayer::Rim);
    text(ui, popup, "BestLabel", {-190, -140}, "BEST", 34, kGold, vt::TextAnchor::MiddleLeft);
    // Left-aligned after its label, so a long distance grows towards the sticker, not over "BEST".
    vt::Text3D& best = text(ui, popup, "BestDistanceText", {-92, -140}, "0m", 46, kGold, vt::TextAnchor::MiddleLeft);
    // Grown to three times this size on a new best.
    vt::SceneObject& sticker = picture(
        ui, popup, "NEW", {160, -130}, {44, 44},
        art.glowing("kit sticker", {1, 1, 1, 0.999f}, art.picture("kit sticker", paintSticker)), KitLayer::Face - 0.5f);
    sticker.setActive(false);

    // Slid in by the screen: play again, main menu, share; above the bottom advert's strip.
    KitButton again = button(ui, root, "PlayAgainButton", {0, -150},
                             art.buttonLooks("kit end again", {0.2f, 0.75f, 0.3f, 1}), "PLAY AGAIN", wide(100, 48));
    KitButton menu = button(ui, root, "MainMenuButton", {0, -262},
                            art.buttonLooks("kit end menu", {0.2f, 0.5f, 0.95f, 1}), "MAIN MENU", wide(86, 40));
    KitButton share = button(ui, root, "FbButton", {0, -365},
                             art.buttonLooks("kit end share", {0.25f, 0.35f, 0.75f, 1}), "SHARE", wide(86, 40));

    auto& screen = root.add<EndScoreDisplayer>();
    screen.coinsText = coins;
    screen.distancetext = distance;
    screen.bestDistanceText = best;
    screen.playAgainButton = *again.object;
    screen.mainMenuButton = *menu.object;
    screen.FbButton = *share.object;
    screen.NewSticker = sticker;
    auto& fx = root.add<FxParticle>();
    fx.endPopup = popup;
    fx.fxEffect = glow;
    auto& buttons = root.add<EndScreenButtons>();
    buttons.uiCamera = camera;
    for (vt::SceneObject* o : hiddenWhileShown)
        if (o) buttons.hiddenWhileShown.push_back(*o);

    controller.endOfRunScreen = root;
    root.setActive(false);
    return root;
}

}  // namespace velotrax::content
