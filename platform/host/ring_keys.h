#pragma once
// The focus ring's share of the keys and pad buttons, for both hosts. Arrows and Tab move the
// focus, Return and Space press the focused target, Escape the screen's back target; each press
// is the pointer going down at the target's centre through the pointer gate (so the press filter
// sees it as a tap) and up there when the key or button that made it comes up. A key whose press
// the ring took has its repeats and release taken too, so the game never sees half of it.
#include <bitset>
#include <optional>

#include "platform/core/math.h"
#include "platform/host/focus_ring.h"
#include "platform/host/pointer_gate.h"
#include "platform/input/input.h"

namespace vt {

class RingKeys {
public:
    enum class Nav { None, Move, Press, Back };

    // Without a ring (nullptr) nothing is ever taken.
    RingKeys(FocusRing* focus, PointerGate& gate) : focus_(focus), gate_(gate) {}

    // A keyboard key; true when the ring took it and the game must not see it. `source` names
    // the physical key among the host's sources (it must differ from every pad button's).
    bool key(Key k, bool down, bool repeat, bool shift, int source);
    // A move, press or back from any source (a pad button); true when the ring took it.
    bool navigate(Nav nav, FocusMove move, bool down, int source);
    // The ring the keys move (nullptr: none).
    FocusRing* focus() const { return focus_; }
    // Lets go of the press the ring holds, if any.
    void endTap();
    // The source whose press the ring holds.
    std::optional<int> tapSource() const { return tap_ ? std::optional<int>(tapSource_) : std::nullopt; }
    // Forgets the keys taken and the press held, without a release (the input model has let go
    // of everything).
    void forget() {
        tap_ = false;
        took_.reset();
    }

private:
    FocusRing* focus_;
    PointerGate& gate_;
    bool tap_ = false;
    int tapSource_ = 0;
    Vec2 tapPoint_{0};
    std::bitset<std::size_t(Key::Count)> took_;  // keys whose press the ring took
};

}  // namespace vt
