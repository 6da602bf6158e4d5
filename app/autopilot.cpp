#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"

namespace velotrax::app {
namespace {
constexpr float kLookAhead = 70.0f;   // metres of road the autopilot plans over
constexpr float kBikeHalfWidth = 0.6f;
constexpr float kSafety = 0.9f;       // extra sideways clearance it keeps from traffic
// Frames the title is up before the start button is pressed: the buttons' handlers take the
// shell manager when they start, and a person needs a moment too.
constexpr int kTitleWaitFrames = 30;

// Any component of type T, dying ones included: wider than the survey's own test, so the
// survey's checks alone decide what it sees.
template <class T>
bool carries(const vt::SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const T*>(c.get())) return true;
    return false;
}
}  // namespace

void Autopilot::refreshCandidates(vt::Engine& engine) {
    if (candidatesEngine_ == &engine && candidatesCreated_ == engine.objectsCreated() &&
        candidatesDestroyed_ == engine.objectsDestroyed())
        return;
    candidatesEngine_ = &engine;
    candidatesCreated_ = engine.objectsCreated();
    candidatesDestroyed_ = engine.objectsDestroyed();
    candidates_.clear();
    for (const auto& o : engine.objects()) {
        if (!o || o->parent()) continue;
        bool wanted = carries<trafficCar>(*o);
        for (std::size_t i = 0; !wanted && i < o->children().size(); ++i)
            wanted = carries<coinControl>(*o->children()[i]);
        if (wanted) candidates_.emplace_back(o.get());
    }
}

void Autopilot::survey(vt::Engine& engine) {
    traffic_.clear();
    coins_.clear();
    refreshCandidates(engine);
    // Traffic and coin groups are spawned as root objects; coins are a group's children.
    for (const auto& ref : candidates_) {
        vt::SceneObject* o = ref.get();
        if (!o || o->parent() || o->isBeingDestroyed() || !o->activeInHierarchy()) continue;
        if (o->get<trafficCar>()) {
            float halfWidth = 1.2f, halfLength = 2.5f;
            if (auto* box = o->get<vt::BoxCollider>()) {
                const vt::Vec3 scale = o->lossyScale();
                halfWidth = std::abs(box->size().x * scale.x) * 0.5f;
                halfLength = std::abs(box->size().z * scale.z) * 0.5f;
            }
            const vt::Vec3 p = o->position();
            traffic_.push_back({p.x, p.z, halfWidth, halfLength});
            continue;
        }
        for (vt::SceneObject* child : o->children()) {
            auto* coin = child->get<coinControl>();
            if (coin && !coin->moveToPlayer && child->activeInHierarchy()) {
                const vt::Vec3 p = child->position();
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
        if (dz < 0 || dz > 45) continue;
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

}  // namespace velotrax::app
