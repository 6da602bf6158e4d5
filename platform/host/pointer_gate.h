#pragma once
// The primary pointer's presses on their way into the input model, for both hosts: a press the
// filter takes (an overlay above the game) is not the game's, nor is its release, and a release
// with no press of the game's before it reaches nothing.
#include <functional>
#include <utility>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace vt {

class PointerGate {
public:
    // Returns true when it took the press. Given game-area pixels.
    using PressFilter = std::function<bool(Vec2)>;

    explicit PointerGate(Input& input) : input_(input) {}

    void setFilter(PressFilter filter) { filter_ = std::move(filter); }

    void press(Vec2 p) {
        taken_ = filter_ && filter_(p);
        if (taken_) return;
        down_ = true;
        input_.pressPointer(p);
    }
    void release(Vec2 p) {
        if (taken_) {
            taken_ = false;
            return;
        }
        if (!down_) return;
        down_ = false;
        input_.releasePointer(p);
    }
    // A press is held, the game's or the filter's.
    bool held() const { return down_ || taken_; }
    // Drops the press held without a release (the input model has let go of everything).
    void forget() { down_ = taken_ = false; }

private:
    Input& input_;
    PressFilter filter_;
    bool down_ = false;   // the game's press is held
    bool taken_ = false;  // the filter took the press now held
};

}  // namespace vt
