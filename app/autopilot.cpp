#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "menus/ButtonPick.h"
#include "menus/BIKESelection.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "ride_ui/TotalCoins.h"

namespace velotrax::app {
namespace {
constexpr float kLookAhead = 70.0f;   // metres of road the autopilot plans over
constexpr float kCoinReach = 45.0f;   // metres ahead within which it steers for coins
constexpr float kBikeHalfWidth = 0.6f;
constexpr float kSafety = 0.9f;       // extra sideways clearance it keeps from traffic
// Frames the title is up before the start button is pressed: the buttons' handlers take the
// shell manager when they start, and a person needs a moment too.
constexpr int kTitleWaitFrames = 30;
// The same moment on each of the ride kit's panels before a tap (and between retries), and how
// long the finger rests on the glass.
constexpr int kPanelWaitFrames = 30;
constexpr int kTapFrames = 4;
// What bikes 1 to 5 cost (bike 0 is free).
constexpr int kBikePrices[] = {0, 1000, 3000, 4000, 5000, 6000};
constexpr const char* kEnvironmentButtons[] = {"highway", "city", "NightCity", "UrbanCity"};

// Any component of type T, dying ones included: wider than the survey's own test, so the
// survey's checks alone decide what it sees. The engine's cached cast gives dynamic_cast's answer
// without its string compares, which a walk of every object would pay per component.
template <class T>
bool carries(const vt::SceneObject& o) {
    for (const auto& c : o.components())
        if (vt::detail::castComponent<T>(c.get())) return true;
    return false;
}
}  // namespace

void Autopilot::refreshCandidates(vt::Engine& engine) {
    const uint64_t created = engine.objectsCreated(), destroyed = engine.objectsDestroyed();
    const bool sameEngine = candidatesEngine_ == &engine;
    if (sameEngine && candidatesCreated_ == created && candidatesDestroyed_ == destroyed) return;
    const auto& all = engine.objects();
    // Objects join the list only at its end, in creation order: the ones after the newest seen
    // last time are the new ones.
    std::size_t from = all.size();
    const vt::SceneObject* newest = sameEngine ? newestSeen_.get() : nullptr;
    if (!newest) {
        candidates_.clear();
        from = 0;
    } else if (candidatesCreated_ != created) {
        while (from > 0 && all[from - 1].get() != newest) --from;
        if (from == 0) candidates_.clear();  // not in the list after all: look at every object
    }
    if (candidatesDestroyed_ != destroyed) std::erase_if(candidates_, [](const Candidate& c) { return !c.object; });
    candidatesEngine_ = &engine;
    candidatesCreated_ = created;
    candidatesDestroyed_ = destroyed;
    for (std::size_t i = from; i < all.size(); ++i) {
        vt::SceneObject* o = all[i].get();
        if (!o || o->parent()) continue;
        bool wanted = carries<trafficCar>(*o);
        for (std::size_t c = 0; !wanted && c < o->children().size(); ++c)
            wanted = carries<coinControl>(*o->children()[c]);
        if (!wanted) continue;
        Candidate& found = candidates_.emplace_back();
        found.object = o;
        found.car = o->get<trafficCar>();
        if (found.car) {
            found.box = o->get<vt::BoxCollider>();
            continue;
        }
        for (vt::SceneObject* child : o->children())
            if (auto* coin = child->get<coinControl>()) found.coins.emplace_back(coin);
    }
    newestSeen_ = nullptr;
    for (std::size_t i = all.size(); i > 0 && !newestSeen_; --i) newestSeen_ = all[i - 1].get();
}

void Autopilot::survey(vt::Engine& engine) {
    traffic_.clear();
    coins_.clear();
    refreshCandidates(engine);
    // Traffic and coin groups are spawned as root objects; coins are a group's children.
    // A component being destroyed counts as gone, as a look through the components would have it.
    const auto present = [](const auto& ref) {
        auto* c = ref.get();
        return c && !c->isBeingDestroyed() ? c : nullptr;
    };
    for (const Candidate& candidate : candidates_) {
        vt::SceneObject* o = candidate.object.get();
        if (!o || o->parent() || o->isBeingDestroyed() || !o->activeInHierarchy()) continue;
        if (present(candidate.car)) {
            float halfWidth = 1.2f, halfLength = 2.5f;
            if (auto* box = present(candidate.box)) {
                const vt::Vec3 scale = o->lossyScale();
                halfWidth = std::abs(box->size().x * scale.x) * 0.5f;
                halfLength = std::abs(box->size().z * scale.z) * 0.5f;
            }
            const vt::Vec3 p = o->position();
            traffic_.push_back({p.x, p.z, halfWidth, halfLength});
            continue;
        }
        for (const auto& ref : candidate.coins) {
            const coinControl* coin = present(ref);
            if (coin && !coin->moveToPlayer && coin->object().activeInHierarchy()) {
                const vt::Vec3 p = coin->object().position();
                coins_.push_back({p.x, p.z});
            }
        }
    }
}

float Autopilot::costOf(float laneX, float bikeX, float bikeZ) const {
    float cost = std::abs(laneX - bikeX) * 0.05f;
    for (const Obstacle& t : traffic_) {
        const float dz = t.z - bikeZ;
        if (dz < -t.halfLength - 2 || dz > kLookAhead) continue;
        // The sideways path from here to the lane sweeps everything between.
        const float lo = std::min(laneX, bikeX) - kBikeHalfWidth - kSafety;
        const float hi = std::max(laneX, bikeX) + kBikeHalfWidth + kSafety;
        const float near = (dz < 25.0f) ? 1.0f : 0.0f;
        if (t.x + t.halfWidth > lo && t.x - t.halfWidth < hi) {
            // In the way: the closer, the worse; blocking the lane itself is worst.
            const bool inLane = std::abs(t.x - laneX) < t.halfWidth + kBikeHalfWidth + kSafety;
            cost += (inLane ? 100.0f : 30.0f * near) / (std::max(dz, 0.0f) + 4.0f) * 10.0f;
        }
    }
    for (const Coin& c : coins_) {
        const float dz = c.z - bikeZ;
        if (dz < 0 || dz > kCoinReach) continue;
        if (std::abs(c.x - laneX) < 1.2f) cost -= 0.6f;
    }
    return cost;
}

bool Autopilot::pressStartWhenShown(vt::Engine& engine) {
    vt::SceneObject* start = engine.sceneName() == "Game" ? engine.findActive("btn_start") : nullptr;
    vt::Widget* face = start ? start->get<vt::Widget>() : nullptr;
    if (!face || !start->get<vt::Button>()) {
        titleFrames_ = 0;
        return false;
    }
    if (++titleFrames_ < kTitleWaitFrames) return false;
    titleFrames_ = 0;
    vt::UiRoot& ui = engine.module<vt::UiRoot>();
    const vt::Vec2 point = ui.canvasToScreen(face->canvasRect().centre());
    vt::Input& input = engine.module<vt::Input>();
    input.pressPointer(point);
    input.releasePointer(point);
    ++startPresses_;
    return true;
}

void Autopilot::drive(vt::Engine& engine) {
    survey(engine);
    const vt::Vec3 bike = playerBIKEControl::thisPosition;
    float lo = -6, hi = 6;
    if (!bike_) bike_ = engine.findBehaviour<playerBIKEControl>();
    if (playerBIKEControl* control = bike_.get(); control && control->limits.size() >= 2) {
        lo = control->limits[0];
        hi = control->limits[1];
    }
    // What lies outside the look-ahead costs every lane nothing: drop it once, not once per lane.
    std::erase_if(traffic_, [z = bike.z](const Obstacle& t) {
        const float dz = t.z - z;
        return dz < -t.halfLength - 2 || dz > kLookAhead;
    });
    std::erase_if(coins_, [z = bike.z](const Coin& c) {
        const float dz = c.z - z;
        return dz < 0 || dz > kCoinReach;
    });
    float best = std::numeric_limits<float>::max();
    float bestX = bike.x;
    for (float x = lo; x <= hi + 1e-3f; x += 0.5f) {
        // A little stickiness to the current target keeps it from dithering between equals.
        const float c = costOf(x, bike.x, bike.z) + (std::abs(x - target_) < 0.3f ? -0.2f : 0.0f);
        if (c < best) {
            best = c;
            bestX = x;
        }
    }
    target_ = bestX;
    tilt_ = std::clamp((target_ - bike.x) * 0.8f, -1.0f, 1.0f);
    engine.module<vt::Input>().setAcceleration({tilt_, 0, 0});
}

std::optional<vt::Vec2> buttonScreenPoint(vt::Engine& engine, std::string_view name, const vt::Camera* preferred) {
    vt::SceneObject* button = engine.findActive(name);
    vt::Collider* collider = button ? button->get<vt::Collider>() : nullptr;
    if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
    const vt::ColliderShape shape = collider->shape();
    const vt::Vec3 centre =
        vt::Aabb::fromCentre(shape.centre, shape.halfExtents * 2.0f).transformed(button->localToWorld()).centre();
    const auto seenThrough = [&](const vt::Camera* camera) -> std::optional<vt::Vec2> {
        if (!camera || !camera->isActiveAndEnabled()) return std::nullopt;
        const vt::Vec3 p = camera->worldToScreenPoint(centre);
        const vt::ScreenRect r = camera->pixelRect();
        if (p.z < camera->nearClip || p.z > camera->farClip || p.x < r.x || p.y < r.y || p.x > r.x + r.width ||
            p.y > r.y + r.height)
            return std::nullopt;
        const std::optional<vt::RayHit> hit = pickButton(engine, camera, vt::Vec2(p));
        if (!hit || !hit->collider || &hit->collider->object() != button) return std::nullopt;
        return vt::Vec2(p);
    };
    if (auto point = seenThrough(preferred)) return point;
    for (const vt::Camera* camera : engine.module<vt::RenderWorld>().cameras())
        if (camera != preferred)
            if (auto point = seenThrough(camera)) return point;
    return std::nullopt;
}

std::string Autopilot::environmentButton() const {
    return kEnvironmentButtons[seed_ % std::size(kEnvironmentButtons)];
}

std::string Autopilot::bikeChoice(vt::Engine& engine) {
    const BIKESelection* panel = engine.findBehaviour<BIKESelection>();
    const int models = std::max(1, panel ? int(panel->BIKEMeshObjs.size()) : BIKESelection::kBikeCount);
    const int bikes = std::min<int>(models, std::size(kBikePrices));
    const int shown = BIKESelection::BIKEIndex;
    const vt::PreferencesStore& store = engine.module<vt::Preferences>().store();
    const auto owned = [&](int i) {
        return i == 0 || store.getInt("isBIKE" + std::to_string(i) + "Purchased") == 1;
    };
    if (route_ == MenuRoute::Tour) {
        // Two bikes on and back again, then on to the environments or, the second time, back to
        // the main menu by the phone's back key (the panel has no back button).
        if (panelTaps_ < 2) return "next";
        if (panelTaps_ < 4 || !owned(shown)) return "previous";
        return tourRode_ ? "Escape" : "play";
    }
    TotalCoins* wallet = TotalCoins::staticInstance.get();
    const int coins = wallet ? wallet->getCoinCount() : 0;
    int wanted = -1;
    for (int i = 1; i < bikes && wanted < 0; ++i)
        if (!owned(i)) wanted = i;
    // The shorter way round the models to bike i.
    const auto toward = [&](int i) {
        const int forward = ((i - shown) % models + models) % models;
        return forward <= models - forward ? "next" : "previous";
    };
    if (wanted > 0 && coins >= kBikePrices[wanted]) return shown == wanted ? "buyBIKE" : toward(wanted);
    if (owned(shown)) return "play";
    // A bike that cannot be had is on show: over to the best one owned.
    int best = 0;
    for (int i = 1; i < bikes; ++i)
        if (owned(i)) best = i;
    return toward(best);
}

std::string Autopilot::menuChoice(vt::Engine& engine) {
    const auto up = [&](const char* name) { return engine.findActive(name) != nullptr; };
    if (up("YES")) return route_ == MenuRoute::Tour ? "NO" : "YES";
    if (up("next")) return bikeChoice(engine);
    if (up("highway")) return route_ == MenuRoute::Tour ? "BACK" : environmentButton();
    if (up("BuyNitrous")) return "BackBtn";
    if (up("Download") || up("FreeCoins")) return "BACK";
    if (up("Play")) return route_ == MenuRoute::Tour && tourShop_ ? "Store" : "Play";
    if (route_ == MenuRoute::Again)
        if (const EndScoreDisplayer* end = engine.findBehaviour<EndScoreDisplayer>(); end && end->buttonsIn())
            return "MainMenuButton";
    return "";
}

void Autopilot::playMenus(vt::Engine& engine) {
    vt::Input& input = engine.module<vt::Input>();
    if (releaseIn_ > 0) {
        if (--releaseIn_ == 0) input.releasePointer(tapPoint_);
        return;
    }
    // The splash opens the menu by itself, and a ride has nothing to tap until its end screen,
    // where only a second round taps on; the look for buttons is left out there.
    const bool inMenus = engine.sceneName() == "MainMenu";
    if (!inMenus && route_ != MenuRoute::Again) return;
    // The screen as a player tells it apart: the scene and the panel's buttons, and on bike
    // selection the bike on show.
    std::string panel = engine.sceneName();
    if (!inMenus) {
        if (engine.findActive("MainMenuButton")) panel += "/MainMenuButton";
    } else {
        for (const char* mark : {"YES", "next", "highway", "BuyNitrous", "Download", "FreeCoins", "Play"})
            if (engine.findActive(mark)) panel += std::string("/") + mark;
    }
    const std::string screen = panel + "/" + std::to_string(BIKESelection::BIKEIndex);
    if (panel != panel_) panelTaps_ = 0;
    panel_ = panel;
    if (screen != screen_) {
        screen_ = screen;
        screenFrames_ = 0;
    }
    if (++screenFrames_ < kPanelWaitFrames) return;
    screenFrames_ = 0;
    const std::string choice = menuChoice(engine);
    if (choice.empty()) return;
    ++panelTaps_;
    if (choice == "Escape") {
        input.pressKey(vt::Key::Escape);
        input.releaseKey(vt::Key::Escape);
        taps_.push_back(choice);
        tourRode_ = false;
        tourShop_ = true;
        return;
    }
    const std::optional<vt::Vec2> point = buttonScreenPoint(engine, choice);
    if (!point) {
        if (missing_ != choice) vt::logWarning("Autopilot: the button '", choice, "' is not on screen; trying again");
        missing_ = choice;
        return;
    }
    missing_.clear();
    tapPoint_ = *point;
    input.pressPointer(tapPoint_);
    releaseIn_ = kTapFrames;
    taps_.push_back(choice);
    if (route_ != MenuRoute::Tour) return;
    if (choice == "play") tourRode_ = true;
    if (choice == "BackBtn") tourShop_ = false;
}

}  // namespace velotrax::app
