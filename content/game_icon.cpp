#include "content/game_icon.h"

#include <algorithm>
#include <cmath>

namespace velotrax::content {
namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float roundedSquareDistance(float x, float y, float half, float radius) {
    const float qx = std::abs(x) - (half - radius), qy = std::abs(y) - (half - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The colour at a point of the unit square (x right, y down, 0 to 1).
Rgba sample(float x, float y) {
    Rgba out{0, 0, 0, 0};
    if (roundedSquareDistance(x - 0.5f, y - 0.5f, 0.47f, 0.12f) > 0) return out;
    // Night sky, deep blue at the top to violet at the horizon.
    const Rgba skyTop{0.07f, 0.11f, 0.25f, 1}, skyLow{0.36f, 0.16f, 0.45f, 1};
    out = mix(skyTop, skyLow, std::clamp(y / 0.55f, 0.0f, 1.0f));
    const float horizon = 0.55f;
    if (y >= horizon) {
        // Verge, then the road narrowing to the horizon with its centre dashes.
        const float depth = (y - horizon) / (1 - horizon);  // 0 at the horizon, 1 at the bottom
        out = mix(Rgba{0.10f, 0.22f, 0.16f, 1}, Rgba{0.14f, 0.34f, 0.22f, 1}, depth);
        const float halfRoad = 0.03f + 0.42f * depth;
        if (std::abs(x - 0.5f) < halfRoad) {
            out = mix(Rgba{0.20f, 0.20f, 0.24f, 1}, Rgba{0.30f, 0.30f, 0.34f, 1}, depth);
            const float dash = std::fmod(std::sqrt(depth) * 5.0f, 1.0f);
            if (std::abs(x - 0.5f) < 0.012f + 0.02f * depth && dash < 0.5f) out = Rgba{0.95f, 0.93f, 0.85f, 1};
        }
    }
    // The coin over the road: gold with a darker rim.
    const float cx = x - 0.5f, cy = y - 0.40f, d = std::sqrt(cx * cx + cy * cy);
    if (d < 0.20f) out = d > 0.165f ? Rgba{0.78f, 0.50f, 0.08f, 1} : Rgba{1.0f, 0.80f, 0.20f, 1};
    if (d < 0.12f && std::abs(cx) < 0.035f) out = Rgba{0.85f, 0.58f, 0.10f, 1};
    return out;
}

}  // namespace

vt::Image paintGameIcon(int size) {
    size = std::clamp(size, 16, 1024);
    vt::Image image = vt::Image::filled(size, size, {0, 0, 0, 0});
    constexpr int kSub = 4;  // samples a side, for smooth edges at small sizes
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba s = sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            const float a = sum.a / (kSub * kSub);
            const float inv = sum.a > 0 ? 1.0f / sum.a : 0.0f;
            image.setPixel(px, py, {sum.r * inv, sum.g * inv, sum.b * inv, a});
        }
    }
    return image;
}

}  // namespace velotrax::content
