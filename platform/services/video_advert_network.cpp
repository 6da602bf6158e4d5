/*
 * Runs each placement through a cycle of loading, ready, shown and closed. initialize() copies the
 * placements from the settings and starts a load for each; show() uses up a ready one, and its
 * close handler reports the result and starts the next load. Signals are raised from deliveries
 * posted to the core, not inside the calls. Countdowns, deliveries and close handlers hold a raw
 * this, and often an index, so the network must outlive them and placements_ must keep its order.
 */
#include "platform/services/video_advert_network.h"

#include "platform/core/log.h"
#include "platform/services/full_screen_layout.h"
#include "platform/services/service_core.h"

namespace vt {

const char* videoResultName(VideoResult result) {
    switch (result) {
        case VideoResult::Failed: return "Failed";
        case VideoResult::Skipped: return "Skipped";
        case VideoResult::Finished: return "Finished";
    }
    return "Unknown";
}

VideoAdvertNetwork::VideoAdvertNetwork(std::shared_ptr<detail::ServiceCore> core) : core_(std::move(core)) {}

bool VideoAdvertNetwork::isSupported() const { return core_->settings.videoNetworkSupported; }

bool VideoAdvertNetwork::isReady(const std::string& placement) const {
    for (const auto& p : placements_)
        if (p.name == placement) return p.ready;
    return false;
}

VideoAdvertNetwork::Placement* VideoAdvertNetwork::find(const std::string& name) {
    for (auto& p : placements_)
        if (p.name == name) return &p;
    return nullptr;
}

void VideoAdvertNetwork::raiseError(std::string message) {
    core_->post([this, message = std::move(message)] { errorRaised.raise(message); });
}

void VideoAdvertNetwork::initialize(const std::string& gameId, bool testMode) {
    // The first failing check wins, and a refusal leaves the state and the placements untouched.
    std::string refusal;
    if (!isSupported()) refusal = "the video network is not supported on this device";
    else if (initialized_) refusal = "the video network is already initialised";
    else if (gameId != core_->settings.videoGameId) refusal = "unknown game id '" + gameId + "'";
    if (!refusal.empty()) {
        logWarning("services: ", refusal);
        raiseError(refusal);
        return;
    }
    initialized_ = true;
    testMode_ = testMode;
    placements_.clear();
    for (const auto& p : core_->settings.videoPlacements) placements_.push_back({p.name, p.rewarded});
    for (std::size_t i = 0; i < placements_.size(); ++i) loadPlacement(i);
}

void VideoAdvertNetwork::loadPlacement(std::size_t index) {
    // Fill is drawn at the start and the outcome held back until the wait is over. With the
    // default settings a filled load takes 0.5 s, and an unfilled one waits 30.5 s before it draws
    // again.
    const bool filled = core_->drawFill();
    const double wait = filled ? core_->settings.loadDelaySeconds
                               : core_->settings.loadDelaySeconds + core_->settings.videoRetrySeconds;
    core_->after(wait, [this, index, filled] {
        if (!filled) {
            loadPlacement(index);  // no fill: the network asks again later, quietly
            return;
        }
        core_->post([this, index] {
            // Set inside the delivery so isReady() turns true in the same step that raises the
            // signal.
            placements_[index].ready = true;
            placementReady.raise(placements_[index].name);
        });
    });
}

void VideoAdvertNetwork::show(const std::string& placement) {
    Placement* p = initialized_ ? find(placement) : nullptr;
    if (!initialized_) return raiseError("the video network is not initialised");
    if (!p) {
        logWarning("services: no video placement named '", placement, "'");
        return raiseError("unknown placement '" + placement + "'");
    }
    if (!p->ready) return raiseError("placement '" + placement + "' is not ready");
    // A refusal here leaves the placement ready, so it can be shown later without a new load.
    if (core_->fullScreenAdvertShowing()) return raiseError("another advert is on screen");

    p->ready = false;
    const std::size_t index = std::size_t(p - placements_.data());
    const OverlayKind kind = p->rewarded ? OverlayKind::RewardedVideoAdvert : OverlayKind::VideoAdvert;
    const double length = p->rewarded ? core_->settings.rewardedSeconds : 0.0;
    core_->pushOverlay(fullScreenAdvertOverlay(kind, "Video advertisement", length),
                       [this, index](const ServiceOverlay& o) {
                           const Placement& shown = placements_[index];
                           // A 5-second rewarded advert closed after 3 is Skipped; a plain
                           // placement is Finished whenever it is closed.
                           const VideoResult result = shown.rewarded && !o.watchedToEnd() ? VideoResult::Skipped
                                                                                          : VideoResult::Finished;
                           core_->post([this, index, result] { placementFinished.raise(placements_[index].name, result); });
                           loadPlacement(index);
                       });
    // Queued now, so it is delivered ahead of the placementFinished that a later close queues.
    core_->post([this, name = p->name] { placementStarted.raise(name); });
}

}  // namespace vt
