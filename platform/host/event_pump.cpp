/*
 * Turns SDL's event queue into calls on the input model. pump drains the queue through handle,
 * which sorts events into window, keyboard, pointer, pad and sensor work; pad buttons, and keys
 * other than the full-screen ones, are offered to the focus ring before the game. The keyboard and
 * each pad keep their own set of held keys, and hold and letGo combine these sets into one state
 * per key. Events only record what steers by key or stick: without an accelerometer, advanceTilt
 * must be called as well for the tilt to reach the game.
 */
#include "platform/host/event_pump.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/host/accelerometer.h"
#include "platform/host/desktop_window.h"
#include "platform/host/key_map.h"

namespace vt {

// Members are built in the order the class declares them, so gate_ has to stay declared before
// ring_, which is handed it here.
EventPump::EventPump(Input& input, DesktopWindow& window, FocusRing* focus)
    : input_(input), window_(window), gate_(input), ring_(focus, gate_) {
    openSensor();
    // Has to follow openSensor, which decides whether sensor_ is set.
    input_.setSteersByKeys(sensor_ == nullptr);
}

// The pump owns the pad and sensor handles, so it has to be destroyed while SDL is still running.
EventPump::~EventPump() {
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.handle);
    if (sensor_) SDL_SensorClose(sensor_);
}

// Leaves sensor_ null when the sensor subsystem was not started or no accelerometer opens;
// steering then falls to keys and stick. A device that fails to open is passed over and the next
// one tried.
void EventPump::openSensor() {
    if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) {
            logInfo("input: steering by the accelerometer '", SDL_SensorGetDeviceName(i), "'");
            return;
        }
    }
}

// The flags gather over the whole queue, so one result can report both minimised and restored; it
// does not tell which came last.
PumpResult EventPump::pump() {
    PumpResult result;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, result);
    return result;
}

// With a sensor open, SDL_SENSORUPDATE sets the acceleration, and feeding the ramp too would
// overwrite it.
void EventPump::advanceTilt(float dt) {
    if (sensor_) return;
    const float x = tilt_.advance(dt);
    // Lying flat, face up, a phone reads -1 g on z.
    input_.setAcceleration({x, 0, -1});
}

// Either key of a pair is enough: letting go of A while the left arrow is down keeps steering
// left.
void EventPump::updateSteeringKeys() {
    tilt_.setKeys(left_[0] || left_[1], right_[0] || right_[1]);
}

// The pointer goes into pads_, so it must not be kept across addPad or removePad, which can move
// the elements.
EventPump::Pad* EventPump::findPad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

// Takes a device index, which shifts as devices come and go; the pad is stored under its instance
// id, which later button, axis and removal events carry.
void EventPump::addPad(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        logWarning("input: a pad arrived but could not be opened (", SDL_GetError(), ")");
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (findPad(id)) {
        SDL_GameControllerClose(handle);  // SDL counts opens: give back the second one
        return;
    }
    pads_.push_back({handle, id, {}});
    logInfo("input: pad '", SDL_GameControllerName(handle), "'");
}

// Unlike addPad this takes an instance id. A pad that never opened is not in the list and is
// ignored.
void EventPump::removePad(SDL_JoystickID id) {
    Pad* pad = findPad(id);
    if (!pad) return;
    // Keys go up through letGo, not straight to the input model, so one that the keyboard or
    // another pad also holds stays down. This has to happen while the pad is still in the list.
    for (std::size_t k = 0; k < pad->held.size(); ++k)
        if (pad->held[k]) letGo(pad->held, Key(k));
    // A tap begun by this pad would otherwise wait for a button-up that cannot come. navigatePad
    // codes its source as -1 - (id * SDL_CONTROLLER_BUTTON_MAX + button), so -1 - tap gives back
    // the sum and the division drops the button, leaving the id. Keyboard taps use scancodes,
    // which are not negative, and are skipped.
    if (const std::optional<int> tap = ring_.tapSource(); tap && *tap < 0 && (-1 - *tap) / SDL_CONTROLLER_BUTTON_MAX == id)
        ring_.endTap();
    // An unplugged pad sends no centring motion, so its last stick value would go on steering.
    if (steeringPad_ == id) {
        tilt_.setStick(0);
        steeringPad_ = -1;
    }
    SDL_GameControllerClose(pad->handle);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

void EventPump::hold(KeySet& source, Key k) {
    source.set(std::size_t(k));
    input_.pressKey(k);
}

// The source's own bit is cleared first, so the search below finds only other holders. With a key
// held by the keyboard and one pad, the first release returns early and the second reaches
// releaseKey.
void EventPump::letGo(KeySet& source, Key k) {
    source.reset(std::size_t(k));
    if (keyboardHeld_[std::size_t(k)]) return;
    for (const Pad& pad : pads_)
        if (pad.held[std::size_t(k)]) return;
    input_.releaseKey(k);
}

void EventPump::navigateByStick(int axis, float value) {
    if (!focus()) return;
    int& last = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickNav_[0] : stickNav_[1];
    // Pushed past 0.6 it moves once; it must come back under 0.35 before it moves again.
    int push = last;
    if (value > 0.6f) push = 1;
    else if (value < -0.6f) push = -1;
    else if (std::abs(value) < 0.35f) push = 0;
    if (push == last) return;
    last = push;
    if (push == 0) return;
    // SDL's y axis points down.
    const FocusMove move = axis == SDL_CONTROLLER_AXIS_LEFTX ? (push > 0 ? FocusMove::Right : FocusMove::Left)
                                                             : (push > 0 ? FocusMove::Down : FocusMove::Up);
    focus()->move(move);
}

// Returns true when the button is dealt with and handle must not pass it on as a game key. Without
// a ring it declines everything.
bool EventPump::navigatePad(Pad& pad, SDL_GameControllerButton b, bool down) {
    if (!focus()) return false;
    // Pad 0's button 0 gives -1 and the others go down from there, so no two pad buttons share a
    // number and none meets a scancode. removePad reverses this formula, so change both together.
    const int source = -1 - (int(pad.id) * SDL_CONTROLLER_BUTTON_MAX + int(b));  // apart from scancodes
    using Nav = RingKeys::Nav;
    Nav nav = Nav::None;
    FocusMove move = FocusMove::Next;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: nav = Nav::Move; move = FocusMove::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: nav = Nav::Move; move = FocusMove::Down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: nav = Nav::Move; move = FocusMove::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: nav = Nav::Move; move = FocusMove::Right; break;
        case SDL_CONTROLLER_BUTTON_A: nav = Nav::Press; break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: nav = Nav::Back; break;
        default: break;
    }
    if (!down) {
        // The up of a press the ring made; anything else lets go of what its down held.
        if (nav == Nav::Press || nav == Nav::Back) return ring_.navigate(nav, move, false, source);
        // None means the ring took the down, so its up is swallowed too. Otherwise handle lets go
        // of the recorded key, even if a menu has opened since.
        return nav == Nav::Move && pad.downAs[std::size_t(b)] == Key::None;
    }
    bool taken = ring_.navigate(nav, move, true, source);
    // On a menu without a back target, B and Back are the game's own back key.
    if (!taken && nav == Nav::Back && focus()->screen().menu) {
        // Recorded so that handle can let go of Escape on the button's up, whatever screen is
        // showing by then.
        pad.downAs[std::size_t(b)] = Key::Escape;
        hold(pad.held, Key::Escape);
        taken = true;
    }
    // Clears the record for a down the ring took, but spares the Escape just stored above, which
    // the up still needs.
    if (taken && pad.downAs[std::size_t(b)] != Key::Escape) pad.downAs[std::size_t(b)] = Key::None;
    // Stays after navigate: FocusRing::move only shows a hidden ring on the first push, and
    // marking it shown beforehand would make it step at once.
    focus()->keyUsed();
    return taken;
}

void EventPump::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    // The full-screen keys return on repeats and on the up as well, so neither half reaches the
    // ring or the game.
    if (enter && (key.keysym.mod & KMOD_ALT)) {
        if (down && !key.repeat) window_.toggleFullscreen();
        return;
    }
    if (code == SDL_SCANCODE_F11) {
        if (down && !key.repeat) window_.toggleFullscreen();
        return;
    }
    // The steering flags follow the physical keys before the ring can take the event; otherwise an
    // arrow let go on a menu could stay set and go on steering.
    if (code == SDL_SCANCODE_LEFT) left_[0] = down;
    if (code == SDL_SCANCODE_A) left_[1] = down;
    if (code == SDL_SCANCODE_RIGHT) right_[0] = down;
    if (code == SDL_SCANCODE_D) right_[1] = down;
    updateSteeringKeys();
    const Key k = keyForScancode(code);
    // The ring is given repeats, while the game is not: they are dropped just after.
    if (ring_.key(k, down, key.repeat, (key.keysym.mod & KMOD_SHIFT) != 0, int(code))) return;
    if (key.repeat) return;
    if (k == Key::None) return;
    if (down)
        hold(keyboardHeld_, k);
    else
        letGo(keyboardHeld_, k);
}

// Clears the input model and the pump's own records together. A held bit left behind would make
// letGo think another source still holds the key and never release it. With downAs at None, a
// button-up arriving later lets go of nothing.
void EventPump::releaseEverything() {
    input_.releaseAll();
    keyboardHeld_.reset();
    for (Pad& pad : pads_) pad.held.reset();
    tilt_.reset();
    left_[0] = left_[1] = right_[0] = right_[1] = false;
    gate_.forget();
    fingerDown_ = false;
    ring_.forget();
    for (Pad& pad : pads_) pad.downAs.fill(Key::None);
    stickNav_[0] = stickNav_[1] = 0;
}

void EventPump::handleWindow(const SDL_WindowEvent& w, PumpResult& result) {
    switch (w.event) {
        case SDL_WINDOWEVENT_CLOSE: result.quit = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            result.minimised = true;
            // Comes before tell, so the handler runs with nothing held. Hiding a window can also
            // bring a focus loss, in which case this runs twice.
            releaseEverything();
            tell(WindowChange::Hidden);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseEverything();
            tell(WindowChange::FocusLost);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: tell(WindowChange::FocusGained); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            result.restored = true;
            window_.noteGeometryChanged();
            tell(WindowChange::Shown);
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: window_.noteGeometryChanged(); break;
        default: break;
    }
}

void EventPump::handle(const SDL_Event& e, PumpResult& result) {
    switch (e.type) {
        case SDL_QUIT: result.quit = true; break;
        case SDL_WINDOWEVENT: handleWindow(e.window, result); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key, e.type == SDL_KEYDOWN); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events SDL makes from touches; the finger cases below
            // handle those. Any real mouse button hides the ring, but only the left one presses.
            if (e.button.which != SDL_TOUCH_MOUSEID && focus()) focus()->pointerUsed();
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                gate_.press(window_.toGamePoint({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                gate_.release(window_.toGamePoint({float(e.button.x), float(e.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.movePointer(window_.toGamePoint({float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 across a window 540 wide is 270.
            const PixelSize size = window_.windowSize();
            const Vec2 p = window_.toGamePoint({e.tfinger.x * float(size.width), e.tfinger.y * float(size.height)});
            if (e.type == SDL_FINGERDOWN) {
                if (focus()) focus()->pointerUsed();
                if (fingerDown_) break;  // only the first finger is the pointer
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                gate_.press(p);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                // Ending the finger's hold lets the next finger down become the pointer; fingers
                // that landed meanwhile stay ignored, as their ids do not match.
                if (e.type == SDL_FINGERUP) {
                    fingerDown_ = false;
                    gate_.release(p);
                } else {
                    input_.movePointer(p);
                }
            }
            break;
        }
        // Here which is a device index, but in the removal event it is an instance id.
        case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = findPad(e.cbutton.which);
            const auto b = SDL_GameControllerButton(e.cbutton.button);
            // The range check guards the indexing of downAs, here and in navigatePad.
            if (!pad || b < 0 || b >= SDL_CONTROLLER_BUTTON_MAX) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (navigatePad(*pad, b, down)) break;
            // Let go as what it went down as: the screen may have changed between the two.
            const Key k = down ? keyForPadButton(b) : pad->downAs[std::size_t(b)];
            // k is read before this line clears the entry on an up. A down is recorded even when
            // it maps to no key, so its up does nothing.
            pad->downAs[std::size_t(b)] = down ? k : Key::None;
            if (k == Key::None) break;
            if (down)
                hold(pad->held, k);
            else
                letGo(pad->held, k);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (!findPad(e.caxis.which)) break;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // SDL's axes run -32768..32767: the far left reads a hair past -1.
                tilt_.setStick(std::max(-1.0f, e.caxis.value / 32767.0f));
                // Remembered so that removePad centres the stick only when the pad that moved it
                // last goes away.
                steeringPad_ = e.caxis.which;
            }
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                navigateByStick(e.caxis.axis, std::max(-1.0f, e.caxis.value / 32767.0f));
            break;
        case SDL_SENSORUPDATE:
            if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_)) {
                if (auto a = accelerationFromSensor(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]))
                    input_.setAcceleration(*a);
                else if (!badReadingLogged_) {
                    badReadingLogged_ = true;
                    logWarning("input: the accelerometer gave a reading that is not a number; dropped");
                }
            }
            break;
        default: break;
    }
}

}  // namespace vt
