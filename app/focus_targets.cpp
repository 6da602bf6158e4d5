/*
 * Works out what a key or pad press can activate at this moment, afresh from the engine on every
 * call. A service overlay is looked at first and ends the search, even over a running ride; a
 * running ride comes next and leaves the screen as it was handed in; otherwise the drawn interface
 * buttons are listed, then the 3D boxes. Both lists put a candidate through the pick a tap at its
 * centre would make. Targets are only appended and the menu flag is only ever set to true, so a
 * reused screen has to be reset before the call.
 */
#include "app/focus_targets.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "menus/ButtonPick.h"
#include "platform/physics/collider.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/services/platform_services.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "ride/GamePlayController.h"
#include "ride_ui/UIControl.h"

namespace velotrax::app {
namespace {

constexpr std::array<std::string_view, 11> kBackNames = {
    "btn_items_close", "btn_settings_close", "btn_back_title", "button_back", "Btn_back",       "btn_close",
    "btn_game",        "BACK",               "BackBtn",        "NO",          "MainMenuButton"};
constexpr std::array<std::string_view, 2> kPreferredNames = {"btn_restart", "PlayAgainButton"};
constexpr std::string_view kNoAction = "wwq";

bool named(const vt::SceneObject& o, auto& names) {
    return std::find(names.begin(), names.end(), std::string_view(o.name())) != names.end();
}

// The object's address identifies the target. The two flags, back target and default focus, hang
// on the object's name alone: "BACK" gives true and false, "btn_restart" false and true.
vt::FocusTarget targetFor(const vt::SceneObject& o, vt::Vec2 min, vt::Vec2 max) {
    return {&o, {min, max}, named(o, kBackNames), named(o, kPreferredNames)};
}

bool rideRuns(vt::Engine& engine, const std::vector<vt::UiDrawItem>& shown) {
    // A time scale of 0 makes the screen a menu even while the held controls are still drawn.
    if (engine.time().timeScale <= 0 || GamePlayController::isGameEnded) return false;
    return std::any_of(shown.begin(), shown.end(), [](const vt::UiDrawItem& item) {
        // A held control counts only when the drawn item is its own face, not some other widget on
        // the same object.
        const auto* hold = item.widget->object().get<vt::HoldButton>();
        return hold && hold->isActiveAndEnabled() && hold->face() == item.widget;
    });
}

void listButtons(vt::UiRoot& ui, const std::vector<vt::UiDrawItem>& shown, vt::FocusScreen& screen) {
    // The list is in drawing order, so walking it backwards gives the topmost first.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        vt::SceneObject& o = it->widget->object();
        vt::Button* button = o.get<vt::Button>();
        // A held button is a kind of button and would be found here too, hence the cast. Matching
        // the face makes the target's rectangle that of the button's own face.
        if (!button || button->face() != it->widget || dynamic_cast<vt::HoldButton*>(button)) continue;
        // The ride's own controls stay the ride's, paused or not.
        if (o.root().get<UIControl>()) continue;
        // Only the centre point is asked about: a button half under a panel stays while its centre
        // is free, and goes once the centre is covered.
        if (ui.buttonAt(it->screenRect.centre()) != button) continue;
        screen.targets.push_back(targetFor(o, it->screenRect.min, it->screenRect.max));
    }
}

// Where the camera shows the collider's box, if a tap at its centre picks it.
std::optional<vt::FocusRect> seenOnScreen(vt::Engine& engine, const vt::Camera& camera, const vt::Collider& collider) {
    const vt::ColliderShape shape = collider.shape();
    // The half extents are doubled because the box is built from its full size. The result is
    // aligned to the world's axes, so a turned collider gets a box larger than itself, around the
    // same centre.
    const vt::Aabb box =
        vt::Aabb::fromCentre(shape.centre, shape.halfExtents * 2.0f).transformed(collider.object().localToWorld());
    const vt::Vec3 c = camera.worldToScreenPoint(box.centre());
    const vt::ScreenRect view = camera.pixelRect();
    // The z of a screen point is its depth from the camera, so this drops centres outside the clip
    // planes as well as those outside the view; a point right on an edge still counts as seen.
    if (c.z < camera.nearClip || c.z > camera.farClip || c.x < view.x || c.y < view.y || c.x > view.x + view.width ||
        c.y > view.y + view.height)
        return std::nullopt;
    const std::optional<vt::RayHit> hit = pickButton(engine, &camera, vt::Vec2(c), kUnlimitedPickDistance);
    if (!hit || hit->collider != &collider) return std::nullopt;
    vt::FocusRect r{vt::Vec2(c), vt::Vec2(c)};
    // Each bit of the corner number picks max over min on one axis: corner 5 (binary 101) is max
    // x, min y, max z. All eight are needed, since a camera looking at an angle can put any of
    // them outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const vt::Vec3 p{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                         corner & 4 ? box.max.z : box.min.z};
        const vt::Vec2 s(camera.worldToScreenPoint(p));
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

void listMenuBoxes(vt::Engine& engine, vt::FocusScreen& screen) {
    const std::vector<vt::Camera*>& cameras = engine.module<vt::RenderWorld>().cameras();
    // A cheap way out that spares the walk over every object when there is no orthographic camera;
    // whether such a camera is enabled is checked further down.
    if (std::none_of(cameras.begin(), cameras.end(), [](const vt::Camera* c) { return c->orthographic; })) return;
    for (const auto& o : engine.objects()) {
        if (!o || !o->activeInHierarchy() || o->isBeingDestroyed() || o->name() == kNoAction) continue;
        const vt::Collider* collider = o->get<vt::Collider>();
        if (!collider || !collider->isActiveAndEnabled() || collider->isTrigger()) continue;
        for (const vt::Camera* camera : cameras) {
            if (!camera->orthographic || !camera->isActiveAndEnabled()) continue;
            if (const std::optional<vt::FocusRect> r = seenOnScreen(engine, *camera, *collider)) {
                screen.targets.push_back(targetFor(*o, r->min, r->max));
                // The first camera that shows the box settles it, so an object seen by two cameras
                // is listed once.
                break;
            }
        }
    }
}

}  // namespace

void listFocusTargets(vt::Engine& engine, vt::FocusScreen& screen) {
    vt::UiRoot& ui = engine.module<vt::UiRoot>();
    if (const vt::ServiceOverlay* top = engine.module<vt::PlatformServices>().topOverlay()) {
        screen.menu = true;
        const vt::OverlayRect& r = top->closeControl;
        // An overlay whose close control has no area still makes the screen a menu, only without
        // that target.
        if (r.width > 0 && r.height > 0)
            screen.targets.push_back({top,
                                      {ui.canvasToScreen({r.x, r.y}), ui.canvasToScreen({r.x + r.width, r.y + r.height})},
                                      true,
                                      true});
        // An advert's install button: a press on the advert itself.
        const vt::OverlayRect& a = top->actionButton;
        // The overlay's own address already stands for the close control, so this target goes by
        // the address of the action rectangle to stay distinct from it.
        if (top->isFullScreenAdvert() && a.width > 0 && a.height > 0)
            screen.targets.push_back({&top->actionButton,
                                      {ui.canvasToScreen({a.x, a.y}), ui.canvasToScreen({a.x + a.width, a.y + a.height})}});
        return;
    }
    const std::vector<vt::UiDrawItem>& shown = ui.drawList();
    if (rideRuns(engine, shown)) return;
    screen.menu = true;
    listButtons(ui, shown, screen);
    listMenuBoxes(engine, screen);
}

}  // namespace velotrax::app
