/*
 * Collects key, pointer and tilt changes on a pending side and publishes them once a frame. The
 * feeding calls update the pending state; beginFrame copies it to the side behaviours read. It
 * then clears the one-frame edges and events, while held keys and the held pointer carry over.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace vt {

bool Input::anyKeyWentDown() const {
    return !heldBack_ && std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

void Input::setTiltAdjust(const TiltAdjust& adjust) {
    adjust_ = adjust;
    // Worked out again from the raw reading, so repeated changes of settings do not compound.
    pendingAcceleration_ = adjustTilt(pendingRaw_, adjust_);
}

void Input::pressKey(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    // A repeated press of a key already held makes no second "went down".
    if (!pendingHeld_[index(k)]) pendingDown_[index(k)] = true;
    pendingHeld_[index(k)] = true;
}

void Input::releaseKey(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    if (pendingHeld_[index(k)]) pendingUp_[index(k)] = true;
    pendingHeld_[index(k)] = false;
}

void Input::movePointer(Vec2 p) {
    if (pendingPointerHeld_)
        pendingEvents_.push_back({GuiEvent::Kind::Drag, p, p - lastEventPosition_});
    lastEventPosition_ = p;
    pendingPointerPosition_ = p;
}

void Input::pressPointer(Vec2 p) {
    pendingPointerPosition_ = p;
    lastEventPosition_ = p;
    if (!pendingPointerHeld_) {
        pendingPointerDown_ = true;
        pendingEvents_.push_back({GuiEvent::Kind::PointerDown, p, Vec2(0)});
    }
    pendingPointerHeld_ = true;
}

void Input::releasePointer(Vec2 p) {
    pendingPointerPosition_ = p;
    if (pendingPointerHeld_) {
        pendingPointerUp_ = true;
        pendingEvents_.push_back({GuiEvent::Kind::PointerUp, p, p - lastEventPosition_});
    }
    lastEventPosition_ = p;
    pendingPointerHeld_ = false;
}

void Input::releaseAll() {
    for (std::size_t i = 0; i < kKeys; ++i)
        if (pendingHeld_[i]) releaseKey(Key(i));
    // Let go through the normal call, at the last known position, so widgets still get their
    // PointerUp.
    if (pendingPointerHeld_) releasePointer(pendingPointerPosition_);
}

void Input::beginFrame(Engine&) {
    held_ = pendingHeld_;
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    pointerHeld_ = pendingPointerHeld_;
    pointerDown_ = pendingPointerDown_;
    pointerUp_ = pendingPointerUp_;
    pendingPointerDown_ = pendingPointerUp_ = false;
    pointerPosition_ = pendingPointerPosition_;
    acceleration_ = pendingAcceleration_;
    // The swap keeps both buffers' memory in use; pendingEvents_ then holds the previous frame's
    // events, hence the clear.
    events_.swap(pendingEvents_);
    pendingEvents_.clear();
}

}  // namespace vt
