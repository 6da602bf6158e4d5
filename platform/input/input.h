#pragma once
// The input model: keys by key code, the primary pointer, GUI events and the device's
// acceleration. A host (the desktop window) or a test script feeds it; behaviours read it.
//
// Feeding calls made between frames take effect at the next frame's input stage: "went down"
// and "went up" are true for exactly that one frame, so a press and release fed between the same
// two frames still reads as one press. Screen points are pixels with the origin at the
// bottom-left corner of the drawable area, y up (the whole engine layer uses this origin).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/input/tilt_adjust.h"

namespace vt {

enum class Key : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down, Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    Pause,  // the keyboard's Pause key and a pad's Start
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// A GUI event delivered to widgets and behaviours that ask for it.
struct GuiEvent {
    enum class Kind { PointerDown, PointerUp, Drag } kind;
    Vec2 position;  // screen pixels
    Vec2 delta;     // movement since the last event (drags)
};

class Input : public EngineModule {
public:
    explicit Input(Engine&) { events_.reserve(64); pendingEvents_.reserve(64); }

    // ---- read by behaviours ----
    // While the game is held back (below) keys and the pointer read as untouched here.
    bool keyHeld(Key k) const { return !heldBack_ && held_[index(k)]; }
    bool keyWentDown(Key k) const { return !heldBack_ && down_[index(k)]; }
    bool keyWentUp(Key k) const { return !heldBack_ && up_[index(k)]; }
    bool anyKeyWentDown() const;

    bool pointerHeld() const { return !heldBack_ && pointerHeld_; }
    bool pointerWentDown() const { return !heldBack_ && pointerDown_; }
    bool pointerWentUp() const { return !heldBack_ && pointerUp_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    // This frame's GUI events, in the order they happened.
    const std::vector<GuiEvent>& guiEvents() const { return heldBack_ ? none_ : events_; }

    // The device's acceleration in g, as a phone reports it (x to the right of the screen), after
    // the player's steering settings.
    Vec3 acceleration() const { return acceleration_; }

    // ---- a screen of the host over the game ----
    // Held back, behaviours see no key and no pointer, so a screen the host puts over the game
    // owns them; the interface module (whose topmost widget takes each press) and that screen
    // read through the unfiltered calls.
    void holdBackFromGame(bool on) { heldBack_ = on; }
    bool heldBackFromGame() const { return heldBack_; }
    bool unfilteredKeyWentDown(Key k) const { return down_[index(k)]; }
    bool unfilteredKeyHeld(Key k) const { return held_[index(k)]; }
    bool unfilteredPointerHeld() const { return pointerHeld_; }
    const std::vector<GuiEvent>& unfilteredGuiEvents() const { return events_; }

    // ---- the player's steering settings ----
    void setTiltAdjust(const TiltAdjust& adjust);
    const TiltAdjust& tiltAdjust() const { return adjust_; }
    // The latest acceleration fed, before the settings (what a re-centre takes as level).
    Vec3 unadjustedAcceleration() const { return pendingRaw_; }
    // The host steers by keys or a stick, with no accelerometer (the title then shows key hints).
    void setSteersByKeys(bool on) { steersByKeys_ = on; }
    bool steersByKeys() const { return steersByKeys_; }

    // ---- fed by the host or a test ----
    void pressKey(Key k);
    void releaseKey(Key k);
    void movePointer(Vec2 screenPoint);
    void pressPointer(Vec2 screenPoint);
    void releasePointer(Vec2 screenPoint);
    void setAcceleration(Vec3 a) {
        pendingRaw_ = a;
        pendingAcceleration_ = adjustTilt(a, adjust_);
    }
    // Drops held keys and the pointer (the window lost focus).
    void releaseAll();

    void beginFrame(Engine&) override;

private:
    static std::size_t index(Key k) { return std::size_t(k); }
    static constexpr std::size_t kKeys = std::size_t(Key::Count);

    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kKeys> pendingHeld_{}, pendingDown_{}, pendingUp_{};
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    bool pendingPointerHeld_ = false, pendingPointerDown_ = false, pendingPointerUp_ = false;
    Vec2 pointerPosition_{0}, pendingPointerPosition_{0}, lastEventPosition_{0};
    Vec3 acceleration_{0}, pendingAcceleration_{0}, pendingRaw_{0};
    TiltAdjust adjust_;
    bool heldBack_ = false;
    bool steersByKeys_ = false;
    std::vector<GuiEvent> events_, pendingEvents_;
    const std::vector<GuiEvent> none_;
};

}  // namespace vt
