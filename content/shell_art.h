#pragma once
// Pictures for the shell's sprites, painted in code as RGBA pixels: rounded panels and buttons
// with a soft vertical shade and a rim, discs, rings, bars and the six vehicles seen from the
// side. Coordinates are pixels with y down (the image's own rows); shapes are antialiased by
// coverage at their edges so they stay smooth when the drawer scales them.
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace velotrax::content {

class PixelPainter {
public:
    PixelPainter(int width, int height, vt::Color background = {0, 0, 0, 0});

    // A rounded rectangle, shaded from `top` to `bottom`, with an optional rim of `rimWidth`.
    void roundedBox(float x, float y, float w, float h, float radius, vt::Color top, vt::Color bottom,
                    vt::Color rim = {0, 0, 0, 0}, float rimWidth = 0);
    void disc(float cx, float cy, float radius, vt::Color colour);
    void ring(float cx, float cy, float radius, float width, vt::Color colour);
    // A filled triangle, its edges smoothed.
    void triangle(vt::Vec2 a, vt::Vec2 b, vt::Vec2 c, vt::Color colour);
    // A thick line with round ends.
    void line(float x0, float y0, float x1, float y1, float width, vt::Color colour);
    // A check mark inside the box.
    void tick(float x, float y, float w, float h, float width, vt::Color colour);
    // A motorbike in profile filling the box: wheels, frame, tank, seat and a rider, in the ride's
    // bike colours (paint, trim and the rider's clothes).
    void motorbike(float x, float y, float w, float h, vt::Color paint, vt::Color trim, vt::Color rider);

    vt::Image take() { return std::move(image_); }

private:
    // Blends colour over the pixel with the given coverage (0..1).
    void blend(int x, int y, vt::Color colour, float coverage);

    vt::Image image_;
};

}  // namespace velotrax::content
