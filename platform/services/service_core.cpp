/*
 * Holds what the services share: a queue of deliveries, a list of countdowns and a stack of
 * overlays with their handlers. advance() moves time on, firing due countdowns and closing
 * overlays that reached the auto-close limit; deliver() then runs what was queued. Handlers may
 * call back into the core, so entries are taken out of its containers before the code they hold is
 * run.
 */
#include "platform/services/service_core.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace vt::detail {

void ServiceCore::post(std::function<void()> delivery) { queue_.push_back(std::move(delivery)); }

void ServiceCore::after(double seconds, std::function<void()> fire) {
    // A negative delay becomes 0 and fires at the next advance().
    countdowns_.push_back({std::max(0.0, seconds), std::move(fire)});
}

bool ServiceCore::drawFill() {
    // unit() is below 1, so a fill of 1 always fills and a fill of 0 never does.
    return random.unit() < settings.fillRate;
}

int ServiceCore::pushOverlay(ServiceOverlay overlay, CloseHandler onClosed, PressHandler onPressed) {
    // Identifiers start at 1 and are not reused, so a late close or drop cannot hit a newer
    // overlay.
    overlay.id = ++lastOverlayId_;
    overlay.shownSeconds = 0;
    overlays_.push_back(std::move(overlay));
    closeHandlers_[lastOverlayId_] = std::move(onClosed);
    if (onPressed) pressHandlers_[lastOverlayId_] = std::move(onPressed);
    return lastOverlayId_;
}

bool ServiceCore::pressTopOverlay(Vec2 canvasPoint) {
    if (overlays_.empty()) return false;
    const ServiceOverlay& top = overlays_.back();
    if (top.closeControl.contains(canvasPoint)) return closeOverlay(top.id);
    auto it = pressHandlers_.find(top.id);
    if (it != pressHandlers_.end()) {
        PressHandler handler = it->second;  // a copy: the handler may close the overlay
        handler();
    }
    return true;
}

// The id is taken by value because callers pass it from the very overlay that is erased here.
bool ServiceCore::closeOverlay(int id) {
    auto it = std::find_if(overlays_.begin(), overlays_.end(), [id](const ServiceOverlay& o) { return o.id == id; });
    if (it == overlays_.end()) return false;
    // Off the stack before its handler runs, so the handler may open the next overlay.
    const ServiceOverlay closed = std::move(*it);
    overlays_.erase(it);
    pressHandlers_.erase(id);
    // Extracted rather than looked up, so the handler stays alive and runs once even if it changes
    // the map.
    auto handler = closeHandlers_.extract(id);
    if (!handler.empty() && handler.mapped()) handler.mapped()(closed);
    return true;
}

bool ServiceCore::closeTopOverlay() { return !overlays_.empty() && closeOverlay(overlays_.back().id); }

// Unlike closeOverlay(), this runs no handler, so nobody is told that the overlay went away.
void ServiceCore::dropOverlay(int id) {
    std::erase_if(overlays_, [id](const ServiceOverlay& o) { return o.id == id; });
    closeHandlers_.erase(id);
    pressHandlers_.erase(id);
}

bool ServiceCore::fullScreenAdvertShowing() const {
    return std::any_of(overlays_.begin(), overlays_.end(), [](const ServiceOverlay& o) { return o.isFullScreenAdvert(); });
}

void ServiceCore::advance(double realSeconds) {
    // Countdowns started by what fires below wait for the next frame.
    std::vector<std::function<void()>> due;
    // Due actions are only collected here: one that called after() inside this loop would grow the
    // vector being walked.
    for (auto& c : countdowns_) {
        c.remaining -= realSeconds;
        if (c.remaining <= kTimeEpsilon) due.push_back(std::move(c.fire));
    }
    // The same test as above, so exactly the entries whose action was moved out are erased.
    std::erase_if(countdowns_, [](const Countdown& c) { return c.remaining <= kTimeEpsilon; });
    for (auto& fire : due) fire();

    // Closing erases from overlays_ and handlers may push more, so the ids are gathered first. An
    // id that is already gone by its turn is simply not found.
    std::vector<int> expired;
    for (auto& o : overlays_) {
        o.shownSeconds += realSeconds;
        const double limit = settings.autoCloseSeconds;
        if (limit > 0 && o.shownSeconds + kTimeEpsilon >= limit) expired.push_back(o.id);
    }
    for (int id : expired) closeOverlay(id);
}

void ServiceCore::deliver() {
    std::vector<std::function<void()>> batch;
    // The swap leaves queue_ empty, so whatever a delivery posts waits for the next deliver()
    // instead of growing the batch being walked.
    batch.swap(queue_);
    for (auto& delivery : batch) {
        // A failing game handler must not swallow the deliveries behind it.
        try {
            delivery();
        } catch (const std::exception& e) {
            logError("services: an event handler failed: ", e.what());
        }
    }
}

}  // namespace vt::detail
