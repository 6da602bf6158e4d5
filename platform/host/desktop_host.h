#pragma once
// The desktop host: SDL, the window and its GL context, the OpenGL drawer, the sound device and
// the event pump around one engine, and the real-time frame loop.
//
// Open it after the engine and drop it before: it installs the drawer as the render world's
// backend and the device as the audio model's output, and takes both back out when it goes.
// Each frame: events, then (when the game area changed) the drawer's target and the render
// world's screen size, the key tilt, the caller's beforeStep, engine.step(real seconds since the
// last frame), the caller's afterStep (the frame is drawn but not shown: a capture sees it), then
// the swap. Minimised, the loop sleeps in SDL's event wait and the sound device stops; on return
// the clock restarts, so no time jumps. The loop ends on the close button, vt::requestQuit(), or
// afterStep returning false. While open, the game's screen sleep time-out switches the system's
// screen saver: off for kScreenNeverSleeps, on for anything else (and on when it opens).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/host/desktop_window.h"
#include "platform/host/event_pump.h"
#include "platform/host/focus_ring.h"
#include "platform/host/system_language.h"

namespace vt {

class GlRenderer;
class SdlAudioOutput;

// The tallest the 3D world is drawn by default: a 540 x 960 window draws it at its own size, a
// phone's 1080 x 1920 at half that each way (a quarter of the pixels), scaled up by the drawer,
// while the interface keeps the screen's own size.
inline constexpr int kDefaultWorldMaxHeight = 960;

struct HostSettings {
    std::string title = "Velotrax";
    bool sound = true;
    GlFlavour gl = GlFlavour::Desktop33;  // asked for first; the other flavour when it cannot be made
    PixelSize windowSize{};               // {0, 0}: the largest standard size the display holds
    // Where the player left the window last time; placeWindow() keeps what still fits a display,
    // and windowSize, when given, wins over its size.
    std::optional<WindowPlacement> remembered;
    int worldMaxHeight = kDefaultWorldMaxHeight;  // pixels; 0: the world at the game area's size
};

// What one frame cost, for measurements.
struct FrameReport {
    double workSeconds = 0;        // events, step, draw and swap; not the wait for the display
    double swapSeconds = 0;        // of which the swap (a software rasteriser finishes drawing there)
    double secondsSinceOpen = 0;   // when the frame was shown, from the host's opening
    long long index = 0;
};

class DesktopHost {
public:
    // Null (and one log line) when SDL, the window or the drawer cannot start. When the display
    // itself cannot be reached nothing is logged: displayFailure() says why, for the caller's line.
    static std::unique_ptr<DesktopHost> open(Engine& engine, const HostSettings& settings = {});
    static const std::string& displayFailure();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    void run(const std::function<void()>& beforeStep, const std::function<bool()>& afterStep);

    DesktopWindow& window() { return *window_; }
    EventPump& events() { return *events_; }
    // What keys and pads press on menus; the game adds the providers of its screens. Drawn by
    // the drawer over everything else while it shows.
    FocusRing& focusRing() { return focus_; }
    GlRenderer& renderer() { return *renderer_; }
    bool hasSound() const { return audio_ != nullptr; }
    const GameArea& gameArea() const { return area_; }
    void setFrameObserver(std::function<void(const FrameReport&)> observer) { observer_ = std::move(observer); }
    // Told when the window loses or gains focus, or is hidden or shown again (the game decides
    // what that means for it: the host itself only stops the sound while minimised).
    void setFocusHandler(EventPump::FocusHandler handler) { events_->setFocusHandler(std::move(handler)); }
    // Silences the sound device, under the game's own volumes (which it leaves alone).
    void setSoundMuted(bool muted);
    bool soundMuted() const;

private:
    DesktopHost(Engine& engine, std::unique_ptr<DesktopWindow> window, int worldMaxHeight);
    void applyGameArea();
    // Returns false when the game should end while it was away.
    bool waitWhileMinimised();

    Engine& engine_;
    FocusRing focus_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<EventPump> events_;
    GlRenderer* renderer_ = nullptr;  // owned by the render world
    SdlAudioOutput* audio_ = nullptr;  // owned by the audio model
    GameArea area_;
    PixelSize drawable_;
    std::function<void(const FrameReport&)> observer_;
};

}  // namespace vt
