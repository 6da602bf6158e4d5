#pragma once
// What every advert of the advert network shares: a unit identifier, a load that finishes after
// the load delay (filled or not, by the fill rate), and destroy. Adverts are made by
// AdvertNetwork and held by the game as shared pointers; events are signals raised at the next
// frame (see service_core.h). A destroyed advert raises nothing more and takes its overlay away.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/signal.h"

namespace vt {

namespace detail { class ServiceCore; }

// What the game sends with each load.
struct AdvertRequest {
    std::vector<std::string> testDeviceIds;
};

class Advert : public std::enable_shared_from_this<Advert> {
public:
    Advert(std::weak_ptr<detail::ServiceCore> core, std::string unitId, std::string expectedUnitId);
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    const std::string& unitId() const { return unitId_; }
    // A new load replaces one still under way.
    void load(const AdvertRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    const AdvertRequest& lastRequest() const { return request_; }

    Signal<> loaded;
    Signal<const std::string&> failedToLoad;  // the network's error message

protected:
    // Queues f(self) for the next frame; dropped if this advert is gone or destroyed by then.
    template <class Self, class F>
    void postToSelf(F f) {
        std::weak_ptr<Advert> weak = weak_from_this();
        postDelivery([weak, f = std::move(f)] {
            auto self = weak.lock();
            if (self && !self->destroyed_) f(static_cast<Self&>(*self));
        });
    }
    void postDelivery(std::function<void()> delivery);
    std::shared_ptr<detail::ServiceCore> core() const { return core_.lock(); }
    void consumeLoad() { loaded_ = false; }
    // The overlay this advert has on screen, taken away on destroy.
    int overlayId_ = 0;

private:
    std::weak_ptr<detail::ServiceCore> core_;
    std::string unitId_;
    std::string expectedUnitId_;
    AdvertRequest request_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loadGeneration_ = 0;
};

}  // namespace vt
