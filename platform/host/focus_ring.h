#pragma once
// The focus ring: what a player without a pointer has in hand on a menu. The host asks its
// providers for what can be pressed right now (rectangles in game-area pixels, origin bottom-left,
// y up), moves the focus among them with arrows, a pad's D-pad or its left stick, and presses the
// one in focus (or the screen's back target) as a tap at its centre would.
//
// Navigation: from the focus's centre, the nearest target that lies ahead in the direction
// pressed, scored as the distance ahead plus twice the sideways gap between the two rectangles'
// spans (0 where they overlap) plus a quarter of the centres' sideways offset, so a button in the
// same column or row wins over a nearer one off to the side. Nothing ahead: the focus stays (no
// wrap, so holding a direction stops at the edge of the screen). Tab and Shift+Tab step through
// the targets in reading order (rows from the top, left to right) and do wrap.
//
// The focus is kept by the target's key from frame to frame; when that key is gone (its panel
// closed, the scene changed) it moves to the default target: the one marked preferred, else the
// largest, ties to the first in reading order.
//
// The ring shows once a key or pad button is used and hides on a pointer press; it shows only
// while the providers say the screen is a menu (not while a ride runs, when the arrows steer).
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace vt {

struct FocusRect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 centre() const { return (min + max) * 0.5f; }
    float area() const { return (max.x - min.x) * (max.y - min.y); }
    bool operator==(const FocusRect&) const = default;
};

struct FocusTarget {
    const void* key = nullptr;  // identity across frames (the button, the overlay)
    FocusRect rect;             // game-area pixels
    bool back = false;          // what Escape and the pad's B / Back press on this screen
    bool preferred = false;     // the default focus on this screen
};

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// What the providers say about the screen now.
struct FocusScreen {
    std::vector<FocusTarget> targets;
    bool menu = false;  // navigation is on; false while a ride runs (or nothing is up)
};

// The index of the target a move from `from` lands on, or -1 when nothing lies that way.
int focusStep(std::span<const FocusTarget> targets, int from, FocusMove move);
// The default target's index, -1 for an empty list.
int defaultFocus(std::span<const FocusTarget> targets);

class FocusRing {
public:
    // Providers run in the order they were added, each adding to (or, for a screen drawn over
    // all others, replacing) what the ones before it listed. They may run at any time between
    // frames and once a frame while the ring shows, so they read the game as it was last drawn.
    using Provider = std::function<void(FocusScreen&)>;
    void addProvider(Provider provider);

    FocusRing();

    // Lists the screen again and keeps (or moves) the focus. Returns whether it is a menu.
    bool refresh();

    // Input, as the event pump hands it over; each returns true when it took the input (the game
    // does not see it). The first move on a menu only shows the ring where the focus is.
    bool move(FocusMove direction);
    // The point to press for the focused target (or the back target), shown or not; nothing
    // when there is none or the screen is no menu. The ring shows.
    std::optional<Vec2> pressPoint();
    std::optional<Vec2> backPoint();
    // A key or pad button was used (shows the ring) / the pointer was (hides it).
    void keyUsed() { shown_ = true; }
    void pointerUsed() { shown_ = false; }

    bool shown() const { return shown_; }
    // Where to draw the ring this frame (refreshes first), or nothing.
    std::optional<FocusRect> ring();
    const FocusScreen& screen() const { return screen_; }
    const void* focusKey() const { return focusKey_; }

private:
    int focusIndex() const;

    std::vector<Provider> providers_;
    FocusScreen screen_;
    const void* focusKey_ = nullptr;
    bool shown_ = false;
};

}  // namespace vt
