#pragma once
// Where the portrait game sits inside a window of any shape, and how window points map into it.
// The game keeps the reference canvas's proportions (640 x 1136) and is centred in the drawable
// with bars on two sides. Game-area points are pixels with the origin at the area's bottom-left
// corner, y up (the engine layer's origin); SDL's window points start at the top-left, y down,
// and may be scaled against drawable pixels on high-density screens.
#include "platform/core/math.h"

namespace vt {

struct GameArea {
    int x = 0, y = 0;  // bottom-left corner in drawable pixels, from the drawable's bottom-left
    int width = 0, height = 0;
    bool operator==(const GameArea&) const = default;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The largest area of the reference proportions that fits the drawable (empty for an empty one);
// the whole drawable when the bars would be under 1% of its sides.
GameArea fitGameArea(PixelSize drawable);

// Fits the area to `drawable`; when that is not empty and differs from the one applied (`area` in
// `applied`), takes both as applied and returns true: the drawer's target and the screen size are
// to be set again.
bool refitGameArea(PixelSize drawable, PixelSize& applied, GameArea& area);

// A window point (top-left origin, window units) as a game-area point.
Vec2 windowToGamePoint(Vec2 windowPoint, PixelSize window, PixelSize drawable, const GameArea& area);

// The window size to open: the largest of 540x960, 450x800 and 360x640 that fits the usable
// display bounds; the smallest when none fits (or the bounds are unknown).
PixelSize chooseWindowSize(PixelSize usableBounds);

}  // namespace vt
