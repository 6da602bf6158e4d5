/*
 * Decides whether a key or pad button drives the focus ring or goes on to the game. key() turns a
 * key into a navigation and remembers in took_ which keys the ring accepted, while navigate()
 * moves the focus or starts and ends a simulated tap through the pointer gate. Only one tap exists
 * at a time, and the source that began it is the one whose release ends it.
 */
#include "platform/host/ring_keys.h"

namespace vt {

bool RingKeys::key(Key k, bool down, bool repeat, bool shift, int source) {
    if (!focus_ || k == Key::None) return false;
    Nav nav = Nav::None;
    FocusMove move = FocusMove::Next;
    switch (k) {
        case Key::Up: nav = Nav::Move; move = FocusMove::Up; break;
        case Key::Down: nav = Nav::Move; move = FocusMove::Down; break;
        case Key::Left: nav = Nav::Move; move = FocusMove::Left; break;
        case Key::Right: nav = Nav::Move; move = FocusMove::Right; break;
        case Key::Tab:
            nav = Nav::Move;
            move = shift ? FocusMove::Previous : FocusMove::Next;
            break;
        case Key::Return:
        case Key::Space: nav = Nav::Press; break;
        case Key::Escape: nav = Nav::Back; break;
        default: break;
    }
    const std::size_t bit = std::size_t(k);
    if (nav != Nav::None) {
        // A repeat only moves the focus, and only for a key taken on its first press; a held
        // Return does not press again.
        if (down && (repeat ? took_[bit] && nav == Nav::Move && focus_->move(move) : navigate(nav, move, true, source))) {
            took_.set(bit);
            return true;
        }
        // The focus could not move further, but the repeat still belongs to the ring.
        if (repeat && took_[bit]) return true;
        if (!down && took_[bit]) {
            took_.reset(bit);
            navigate(nav, move, false, source);
            return true;
        }
    }
    // A modifier alone (an Alt+Tab away, a Ctrl held with the mouse) is no use of the keys.
    const bool modifier = k >= Key::LeftShift && k <= Key::RightControl;
    if (down && !modifier) focus_->keyUsed();
    return false;
}

bool RingKeys::navigate(Nav nav, FocusMove move, bool down, int source) {
    if (!focus_ || nav == Nav::None) return false;
    if (nav == Nav::Move) return down && focus_->move(move);
    if (!down) {
        if (!tap_ || tapSource_ != source) return false;
        endTap();
        return true;
    }
    const std::optional<Vec2> point = nav == Nav::Press ? focus_->pressPoint() : focus_->backPoint();
    // With no target the key is not taken, so the game gets it.
    if (!point) return false;
    // One press at a time: a second key, or a pointer already down, presses nothing more.
    if (!tap_ && !gate_.held()) {
        tap_ = true;
        tapSource_ = source;
        tapPoint_ = *point;
        gate_.press(*point);
    }
    // Taken even when no tap began, so the second key does not leak into the game.
    return true;
}

// Releases at the stored point, so press and release match even if the focus has moved since.
void RingKeys::endTap() {
    if (!tap_) return;
    tap_ = false;
    gate_.release(tapPoint_);
}

}  // namespace vt
