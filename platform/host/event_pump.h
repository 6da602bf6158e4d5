#pragma once
// SDL's events into the input model. Keys by physical position (key_map.h); F11 and Alt+Enter
// switch full screen and reach the game as nothing else. The mouse's left button and the first
// finger down are the primary pointer, in game-area pixels (game_area.h); SDL's copies of touches
// as mouse events are ignored so a tap counts once. Losing focus releases everything held.
// Steering: an accelerometer, when SDL reports one, is the device's acceleration (readings that
// are not numbers are dropped); otherwise the left/right arrows, A/D and the left stick of the
// pad moved last drive it through the tilt ramp.
// Pads are opened as they arrive. A key pressed by both the keyboard and a pad stays held until
// both let go; unplugging a pad lets go of its buttons and, when it was steering, centres its stick.
// With a focus ring (focus_ring.h) and a menu on screen, the arrows, Tab, the D-pad and the left
// stick move the focus, Return, Space and pad A press the focused target, and Escape, pad B and
// Back press the screen's back target; each press is the pointer going down at the target's
// centre and up there when the key is let go, through the same path (and press filter) as a
// tap. Escape, B and Back on a menu with no back target reach the game as Escape (its own back
// key). Keys the ring takes never reach the game; while a ride runs they all do, as before.
#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <functional>
#include <vector>

#include "platform/host/focus_ring.h"
#include "platform/host/pointer_gate.h"
#include "platform/host/ring_keys.h"
#include "platform/host/tilt_ramp.h"
#include "platform/host/window_change.h"
#include "platform/input/input.h"

namespace vt {

class DesktopWindow;

struct PumpResult {
    bool quit = false;       // the window's close button, or SDL's quit event
    bool minimised = false;  // the window went away (minimised or hidden)
    bool restored = false;   // and came back
};

class EventPump {
public:
    // A press the game should not see (an overlay above the game took it).
    using PressFilter = PointerGate::PressFilter;
    // Told of focus and visibility changes as they are handled, after held input is let go.
    using FocusHandler = std::function<void(WindowChange)>;

    EventPump(Input& input, DesktopWindow& window, FocusRing* focus = nullptr);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every waiting event.
    PumpResult pump();
    // Handles one event (tests feed events through here).
    void handle(const SDL_Event& event, PumpResult& result);
    // Moves the key tilt on by dt of real time and feeds it (no-op with an accelerometer).
    void advanceTilt(float dt);

    void setPressFilter(PressFilter filter) { gate_.setFilter(std::move(filter)); }
    void setFocusHandler(FocusHandler handler) { focusHandler_ = std::move(handler); }
    bool hasAccelerometer() const { return sensor_ != nullptr; }
    const TiltRamp& tilt() const { return tilt_; }

private:
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handleWindow(const SDL_WindowEvent& window, PumpResult& result);
    void openSensor();
    void navigateByStick(int axis, float value);
    void updateSteeringKeys();
    void releaseEverything();
    void tell(WindowChange change) {
        if (focusHandler_) focusHandler_(change);
    }
    using KeySet = std::bitset<std::size_t(Key::Count)>;
    struct Pad {
        SDL_GameController* handle;
        SDL_JoystickID id;
        KeySet held;
        std::array<Key, SDL_CONTROLLER_BUTTON_MAX> downAs{};  // the key each button went down as
    };
    Pad* findPad(SDL_JoystickID id);
    bool navigatePad(Pad& pad, SDL_GameControllerButton button, bool down);
    void addPad(int deviceIndex);
    void removePad(SDL_JoystickID id);
    // A source (the keyboard, a pad) presses or lets go of a key; it is up once no source holds it.
    void hold(KeySet& source, Key k);
    void letGo(KeySet& source, Key k);

    Input& input_;
    DesktopWindow& window_;
    TiltRamp tilt_;
    PointerGate gate_;
    FocusHandler focusHandler_;
    SDL_Sensor* sensor_ = nullptr;
    std::vector<Pad> pads_;
    KeySet keyboardHeld_;
    SDL_JoystickID steeringPad_ = -1;  // the pad whose stick moved last
    bool badReadingLogged_ = false;
    bool left_[2]{}, right_[2]{};  // [0] arrows, [1] A/D
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    RingKeys ring_;  // holds the focus ring, if any
    FocusRing* focus() const { return ring_.focus(); }
    int stickNav_[2]{};   // -1, 0, 1: the left stick's last push along x and y, for the ring
};

}  // namespace vt
