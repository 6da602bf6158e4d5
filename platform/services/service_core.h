#pragma once
// The machinery every stand-in shares: the settings, the services' own random source, real-time
// countdowns, the overlay stack and the queue that hands events to the game.
//
// Nothing reaches the game inside the call that caused it: deliveries are queued and run at the
// next frame's input stage (PlatformServices::beginFrame), in the order they were queued. What a
// delivery queues waits for the frame after; what a countdown fires is delivered in the same
// stage, right after the countdowns advance.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/services/service_overlay.h"
#include "platform/services/service_settings.h"

namespace vt::detail {

class ServiceCore {
public:
    using CloseHandler = std::function<void(const ServiceOverlay&)>;
    using PressHandler = std::function<void()>;

    ServiceSettings settings;
    Random random;

    // Queued for the next delivery.
    void post(std::function<void()> delivery);
    // Runs fire (which usually posts) once seconds of real time have passed; countdowns start
    // advancing at the next frame.
    void after(double seconds, std::function<void()> fire);
    // True with the configured fill rate.
    bool drawFill();

    // Puts an overlay on top; its id is set here. onClosed runs when it is closed (not dropped).
    // onPressed (optional) runs for a press on the overlay outside its close control.
    int pushOverlay(ServiceOverlay overlay, CloseHandler onClosed, PressHandler onPressed = {});
    bool closeOverlay(int id);
    // A press on the top overlay: its close control closes it, elsewhere runs its press handler.
    // False when no overlay is up.
    bool pressTopOverlay(Vec2 canvasPoint);
    bool closeTopOverlay();
    // Takes an overlay away without its close handler (its owner is gone).
    void dropOverlay(int id);
    const std::vector<ServiceOverlay>& overlays() const { return overlays_; }
    bool fullScreenAdvertShowing() const;

    // The input-stage work: advance countdowns and overlays, then deliver what was queued.
    void advance(double realSeconds);
    void deliver();

private:
    struct Countdown {
        double remaining;
        std::function<void()> fire;
    };

    std::vector<std::function<void()>> queue_;
    std::vector<Countdown> countdowns_;
    std::vector<ServiceOverlay> overlays_;
    std::map<int, CloseHandler> closeHandlers_;
    std::map<int, PressHandler> pressHandlers_;
    int lastOverlayId_ = 0;
};

}  // namespace vt::detail
