#pragma once
// The web host: the page's canvas and its WebGL 2 context with the OpenGL drawer on its ES path,
// the page's keys, mouse, touches and device motion into the input model, Web Audio for the
// sound, and the page's visibility: hidden, the game is not stepped and its sound is muted (on
// every screen, since nothing plays on unseen), and the game is told (a ride pauses); on return
// the clock restarts, so no time jumps (as a minimised desktop window).
// Keys by physical position (KeyboardEvent.code); F11 switches full screen. On a menu the arrows,
// Tab, Return/Space and Escape work the focus ring as in the desktop window, so the page can be
// played without a pointer. The mouse's left button and the first finger down are the primary
// pointer, in game-area pixels. Steering: device motion, once the page reports a reading, is the
// device's acceleration, turned from the device's axes into the portrait screen's by the
// screen's orientation angle (a phone shown in landscape still steers the way it is tipped);
// until then the arrows and A/D drive it through the tilt ramp, as on the desktop.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/host/focus_ring.h"
#include "platform/host/game_area.h"
#include "platform/host/pointer_gate.h"
#include "platform/host/ring_keys.h"
#include "platform/host/tilt_ramp.h"
#include "platform/host/window_change.h"
#include "platform/input/input.h"

namespace vt {

class GlRenderer;
class WebAudioOutput;

struct WebHostSettings {
    // The canvas's drawing size in pixels; {0, 0}: its size on the page times the screen's density.
    PixelSize fixedSize{};
    int worldMaxHeight = 960;
};

class WebHost {
public:
    // A press the game should not see (an overlay above the game took it).
    using PressFilter = PointerGate::PressFilter;
    // Told when the page is hidden or shown, after held input is let go.
    using VisibilityHandler = std::function<void(WindowChange)>;

    // Null (and one log line) when the canvas has no WebGL 2 or the drawer cannot start.
    static std::unique_ptr<WebHost> open(Engine& engine, const WebHostSettings& settings = {});
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Before each step: the canvas's size (the drawer's target and the render world's screen),
    // and the key tilt moved on by dt.
    void beginFrame(float dt);
    bool hidden() const { return hidden_; }
    // True once after the page came back from hidden: the next frame's time is not game time.
    bool takeResumed();
    bool hasMotion() const { return hasMotion_; }
    const GameArea& gameArea() const { return area_; }
    void setPressFilter(PressFilter filter) { gate_.setFilter(std::move(filter)); }
    void setVisibilityHandler(VisibilityHandler handler) { visibilityHandler_ = std::move(handler); }
    FocusRing& focusRing() { return focus_; }

    // Event entry points (the page's callbacks; tests may call them too).
    void key(const std::string& code, bool down, bool repeat);
    void pointer(int kind, float cssX, float cssY);  // 0 down, 1 up, 2 move; canvas CSS pixels
    void touch(int kind, int finger, float cssX, float cssY);  // the same, per finger
    // accelerationIncludingGravity (m/s^2, the device's axes) and the screen's orientation angle
    // in degrees (screen.orientation.angle: 90 with the device turned a quarter anticlockwise).
    void motion(double x, double y, double z, int screenAngle = 0);
    void visibility(bool hidden);

private:
    WebHost(Engine& engine, int worldMaxHeight, PixelSize fixedSize);
    void applyGameArea();
    Vec2 toGamePoint(float cssX, float cssY) const;

    Engine& engine_;
    Input& input_;
    PointerGate gate_;
    FocusRing focus_;
    RingKeys ring_;
    GlRenderer* renderer_ = nullptr;  // owned by the render world
    WebAudioOutput* audio_ = nullptr;  // owned by the audio model
    PixelSize fixedSize_;
    PixelSize drawable_;
    PixelSize css_;
    GameArea area_;
    TiltRamp tilt_;
    VisibilityHandler visibilityHandler_;
    bool left_[2]{}, right_[2]{};
    bool hasMotion_ = false, badMotionLogged_ = false;
    bool hidden_ = false, resumed_ = false;
    bool fingerDown_ = false;
    int finger_ = -1;  // the touch that is the pointer
    bool shift_[2]{};
};

}  // namespace vt
