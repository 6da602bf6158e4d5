/*
 * Draws smooth-edged shapes into an image on the CPU. Each basic shape clips its bounding box to
 * the image, measures how far each pixel centre lies outside the shape (negative inside), and
 * passes 0.5 minus that distance as coverage to blend, which lays the colour over what is already
 * there. The tick and the motorbike are composed from those basic shapes. All drawing goes into
 * the one image_, so the order of calls decides what covers what.
 */
#include "content/shell_art.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velotrax::content {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Alpha is mixed along with the colour, and t is not clamped here, so a value outside 0 to 1 would
// overshoot both ends.
vt::Color mix(vt::Color a, vt::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distance from a point to a rounded rectangle (negative inside).
float roundedBoxDistance(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // The point is folded into one quadrant and measured against the box shrunk by r, then r is
    // taken off again. With half sizes 10 and 5, r 2 and a point 13 right of the centre, qx is 5
    // and qy is -3, giving 5 - 2 = 3. It needs r no larger than either half size, which roundedBox
    // ensures.
    const float qx = std::abs(px - cx) - (hw - r);
    const float qy = std::abs(py - cy) - (hh - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Clamping t to the segment makes the distance near the ends a distance to the end point, which
// gives lines round caps. A segment of zero length uses t = 0 and so acts as a point, avoiding a
// division by zero.
float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0.0f;
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

}  // namespace

PixelPainter::PixelPainter(int width, int height, vt::Color background)
    : image_(vt::Image::filled(width, height, background)) {}

// Source-over blending with colours not premultiplied by alpha, hence the division by outA. A
// quarter-covered opaque colour over an opaque pixel gives 0.25 of the new and 0.75 of the old;
// over a fully transparent pixel the colour stays pure and only alpha drops, so edges get no dark
// fringe. Coordinates are not checked here: callers must clip to the image.
void PixelPainter::blend(int x, int y, vt::Color c, float coverage) {
    const float a = c.a * clamp01(coverage);
    if (a <= 0) return;
    const vt::Color under = image_.pixel(x, y);
    const float outA = a + under.a * (1 - a);
    if (outA <= 0) return;
    auto channel = [&](float top, float bottom) { return (top * a + bottom * under.a * (1 - a)) / outA; };
    image_.setPixel(x, y, {channel(c.r, under.r), channel(c.g, under.g), channel(c.b, under.b), outA});
}

void PixelPainter::roundedBox(float x, float y, float w, float h, float radius, vt::Color top, vt::Color bottom,
                              vt::Color rim, float rimWidth) {
    // The radius is limited to half the shorter side, so an oversized one gives a pill shape
    // instead of breaking the distance formula.
    const float cx = x + w / 2, cy = y + h / 2, r = std::min(radius, std::min(w, h) / 2);
    // The extra pixels on both sides leave room for the soft edge and for int() truncating. A box
    // wholly outside the image ends up with an empty range and draws nothing.
    const int x0 = std::max(0, int(x) - 1), x1 = std::min(image_.width, int(x + w) + 2);
    const int y0 = std::max(0, int(y) - 1), y1 = std::min(image_.height, int(y + h) + 2);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const float d = roundedBoxDistance(px + 0.5f, py + 0.5f, cx, cy, w / 2, h / 2, r);
            // A pixel centre exactly on the outline gets half coverage; half a pixel inside it is
            // full, and half a pixel outside it is zero.
            const float inside = clamp01(0.5f - d);
            if (inside <= 0) continue;
            vt::Color c = mix(top, bottom, clamp01((py + 0.5f - y) / h));
            // The rim lies inside the outline, so it does not enlarge the box. With rimWidth 2 it
            // begins 2.5 pixels in, reaches full strength at 1.5 and holds to the edge; rim.a
            // scales that strength.
            if (rimWidth > 0) c = mix(c, rim, clamp01(d + rimWidth + 0.5f) * rim.a);
            blend(px, py, c, inside);
        }
}

void PixelPainter::disc(float cx, float cy, float radius, vt::Color colour) {
    const int x0 = std::max(0, int(cx - radius) - 1), x1 = std::min(image_.width, int(cx + radius) + 2);
    const int y0 = std::max(0, int(cy - radius) - 1), y1 = std::min(image_.height, int(cy + radius) + 2);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            blend(px, py, colour, 0.5f - (std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius));
}

// The radius runs to the middle of the band: radius 10 with width 4 covers distances 8 to 12 from
// the centre.
void PixelPainter::ring(float cx, float cy, float radius, float width, vt::Color colour) {
    const float outer = radius + width / 2;
    const int x0 = std::max(0, int(cx - outer) - 1), x1 = std::min(image_.width, int(cx + outer) + 2);
    const int y0 = std::max(0, int(cy - outer) - 1), y1 = std::min(image_.height, int(cy + outer) + 2);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const float d = std::abs(std::hypot(px + 0.5f - cx, py + 0.5f - cy) - radius) - width / 2;
            blend(px, py, colour, 0.5f - d);
        }
}

// Caps are round and reach half the width past both end points, which is why the bounds grow by h.
// Equal end points give a dot.
void PixelPainter::line(float ax, float ay, float bx, float by, float width, vt::Color colour) {
    const float h = width / 2;
    const int x0 = std::max(0, int(std::min(ax, bx) - h) - 1), x1 = std::min(image_.width, int(std::max(ax, bx) + h) + 2);
    const int y0 = std::max(0, int(std::min(ay, by) - h) - 1), y1 = std::min(image_.height, int(std::max(ay, by) + h) + 2);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            blend(px, py, colour, 0.5f - (segmentDistance(px + 0.5f, py + 0.5f, ax, ay, bx, by) - h));
}

void PixelPainter::triangle(vt::Vec2 a, vt::Vec2 b, vt::Vec2 c, vt::Color colour) {
    // Either winding: the corners are taken counter-clockwise so the inside is left of each edge.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
    // Each edge as a start and an outward normal of unit length.
    struct Edge {
        vt::Vec2 from, out;
    };
    std::array<Edge, 3> edges;
    const vt::Vec2 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const vt::Vec2 along = corners[(i + 1) % 3] - corners[i];
        const float length = std::hypot(along.x, along.y);
        // Two corners at the same place leave an edge without direction, so nothing is drawn and
        // the division below never sees zero.
        if (length <= 0) return;
        // Turning the edge a quarter turn gives its outward side: an edge along (4, 0) gets (0,
        // -1), while the inside lies towards +y. This relies on the corner swap above.
        edges[std::size_t(i)] = {corners[i], vt::Vec2(along.y, -along.x) / length};
    }
    const int x0 = std::max(0, int(std::min({a.x, b.x, c.x})) - 1);
    const int x1 = std::min(image_.width, int(std::max({a.x, b.x, c.x})) + 2);
    const int y0 = std::max(0, int(std::min({a.y, b.y, c.y})) - 1);
    const int y1 = std::min(image_.height, int(std::max({a.y, b.y, c.y})) + 2);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Distance outside the nearest edge's line (negative inside): exact along the edges,
            // which is where the smoothing shows.
            float outside = -1e9f;
            // The largest of the three distances decides, so a pixel counts as inside only if it
            // is inside all three edges. The very low start value lets the first edge replace it.
            for (const Edge& e : edges)
                outside = std::max(outside, glm::dot(vt::Vec2(px + 0.5f, py + 0.5f) - e.from, e.out));
            blend(px, py, colour, 0.5f - outside);
        }
}

// The two strokes share the corner point, and their round caps close the joint. In a 20 by 20 box
// at the origin the path runs (2, 11), (8, 17), (18, 3). The width is in pixels and does not scale
// with the box.
void PixelPainter::tick(float x, float y, float w, float h, float width, vt::Color colour) {
    line(x + w * 0.1f, y + h * 0.55f, x + w * 0.4f, y + h * 0.85f, width, colour);
    line(x + w * 0.4f, y + h * 0.85f, x + w * 0.9f, y + h * 0.15f, width, colour);
}

// Parts are painted from back to front, so reordering the calls changes what is hidden. Horizontal
// positions scale with w, but wheel size, heights and stroke widths scale with h, so the box's
// proportions affect the look.
void PixelPainter::motorbike(float x, float y, float w, float h, vt::Color paint, vt::Color trim, vt::Color rider) {
    const vt::Color tyre{0.1f, 0.1f, 0.12f, 1}, rim{0.75f, 0.75f, 0.8f, 1}, visor{0.15f, 0.18f, 0.25f, 1};
    // The wheels stand one pixel above the box's bottom. With h = 100, r is 22, wheelY is y + 77
    // and frameY below is y + 57.2, which puts the helmet's top about 1 pixel under the box's top.
    const float r = h * 0.22f, wheelY = y + h - r - 1;
    const float rearX = x + w * 0.2f, frontX = x + w * 0.8f;
    for (float cx : {rearX, frontX}) {
        disc(cx, wheelY, r, tyre);
        ring(cx, wheelY, r * 0.6f, r * 0.18f, rim);
        disc(cx, wheelY, r * 0.15f, rim);
    }
    // Flat colours, as the ride's bike is painted: paint on the body, tank and helmet, trim on the
    // frame and seat, the rider's clothes in their own colour.
    const float frameY = wheelY - r * 0.9f;
    line(rearX, wheelY, x + w * 0.45f, frameY, h * 0.06f, trim);                    // swing arm
    line(frontX, wheelY, x + w * 0.7f, frameY - h * 0.15f, h * 0.06f, trim);        // fork
    // Passing the same colour for top and bottom switches the gradient off.
    roundedBox(x + w * 0.3f, frameY - h * 0.12f, w * 0.42f, h * 0.2f, h * 0.08f, paint, paint);
    roundedBox(x + w * 0.5f, frameY - h * 0.2f, w * 0.2f, h * 0.14f, h * 0.07f, paint, paint, trim, 2);  // tank
    roundedBox(x + w * 0.25f, frameY - h * 0.16f, w * 0.25f, h * 0.07f, h * 0.03f, trim, trim);             // seat
    // The rider leans over the tank.
    line(x + w * 0.4f, frameY - h * 0.16f, x + w * 0.55f, frameY - h * 0.36f, h * 0.11f, rider);  // back
    line(x + w * 0.55f, frameY - h * 0.32f, x + w * 0.7f, frameY - h * 0.2f, h * 0.06f, rider);   // arm
    line(x + w * 0.4f, frameY - h * 0.12f, x + w * 0.5f, frameY + h * 0.05f, h * 0.07f, rider);   // leg
    disc(x + w * 0.61f, frameY - h * 0.46f, h * 0.1f, paint);                                      // helmet
    // Drawn after the helmet so that it shows, and set forward of its centre, towards the front
    // wheel.
    disc(x + w * 0.655f, frameY - h * 0.45f, h * 0.045f, visor);
}

}  // namespace velotrax::content
