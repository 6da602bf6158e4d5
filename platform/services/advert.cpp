/*
 * Carries a load from request to signal: load() settles the outcome, waits out the delay and posts
 * a delivery, which raises loaded or failedToLoad. The delivery holds the advert weakly and drops
 * out if it is gone, destroyed or loading anew.
 */
#include "platform/services/advert.h"

#include "platform/core/log.h"
#include "platform/services/service_core.h"

namespace vt {

Advert::Advert(std::weak_ptr<detail::ServiceCore> core, std::string unitId, std::string expectedUnitId)
    : core_(std::move(core)), unitId_(std::move(unitId)), expectedUnitId_(std::move(expectedUnitId)) {}

void Advert::postDelivery(std::function<void()> delivery) {
    if (auto c = core_.lock()) c->post(std::move(delivery));
}

void Advert::load(const AdvertRequest& request) {
    auto c = core_.lock();
    if (!c || destroyed_) return;
    request_ = request;
    loaded_ = false;
    // Callbacks carry the number of their load. If load 1 is pending when load 2 starts, the
    // counter reads 2 and the delivery of load 1 does nothing.
    const int generation = ++loadGeneration_;
    // The advert must be owned by a shared pointer; otherwise this is empty and no event is
    // delivered.
    std::weak_ptr<Advert> weak = weak_from_this();
    if (unitId_ != expectedUnitId_) {
        // A wrong identifier is the caller's mistake: say so, and fail the load as a network would.
        logWarning("services: no advert unit named '", unitId_, "' (expected '", expectedUnitId_, "')");
        c->post([weak, generation] {
            auto self = weak.lock();
            if (self && !self->destroyed_ && self->loadGeneration_ == generation)
                self->failedToLoad.raise("unknown advert unit '" + self->unitId_ + "'");
        });
        return;
    }
    // Drawn at the call, so the outcome is fixed before the delay begins.
    const bool filled = c->drawFill();
    c->after(c->settings.loadDelaySeconds, [weak, generation, filled, c = c.get()] {
        c->post([weak, generation, filled] {
            auto self = weak.lock();
            if (!self || self->destroyed_ || self->loadGeneration_ != generation) return;
            // The state changes with the event, so isLoaded() agrees with what the game heard.
            if (filled) {
                self->loaded_ = true;
                self->loaded.raise();
            } else {
                self->failedToLoad.raise("no fill");
            }
        });
    });
}

void Advert::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    // Zero means no overlay. If the core is already gone the drop is skipped, and the id is
    // cleared all the same.
    if (overlayId_ != 0)
        if (auto c = core_.lock()) c->dropOverlay(overlayId_);
    overlayId_ = 0;
}

}  // namespace vt
