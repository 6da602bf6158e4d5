#pragma once
// Where the window opens: the size, position and full-screen state the player left it in, when
// they still fit a display that exists now, and the default placement otherwise. Pure, so the
// rules are tested without a display.
#include <optional>
#include <vector>

#include "platform/host/game_area.h"

namespace vt {

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The window as it was (or is): its windowed rectangle in desktop coordinates (window units),
// kept while it is full screen, and whether it is full screen.
struct WindowPlacement {
    PixelRect windowed;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// What the window opens with. No position: the system's default placement (centred).
struct WindowOpening {
    PixelSize size;
    std::optional<PixelPoint> position;
    bool fullscreen = false;
};

// The smallest window the game allows (a quarter of its reference canvas each way, near enough).
inline constexpr PixelSize kMinimumWindowSize{180, 320};

// `usable` are the displays' usable bounds (display 0 first). `asked` (non-zero) is the size
// given on the command line: it wins over the remembered size. A remembered rectangle is kept
// when its size is at least the minimum and fits the usable bounds of the display under its
// centre, and its top edge lies on that display (so the title bar can be reached). A position off
// every display falls back to the default placement (the size kept if it fits a display); a size
// that no longer fits its display (or is under the minimum) to the default size and placement.
// Full screen is kept whatever the rectangle.
WindowOpening placeWindow(const std::optional<WindowPlacement>& remembered, PixelSize asked,
                          const std::vector<PixelRect>& usable);

}  // namespace vt
