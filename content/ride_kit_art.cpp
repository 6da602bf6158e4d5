/*
 * Paints small pictures pixel by pixel and builds flat meshes, some with a colour at each vertex,
 * keeping each result under a name so that it is made once. The paint functions keep no state
 * between calls; picture() runs one on the first request for a name and puts the result into the
 * render world's texture library. The mesh methods spell their numbers into a key, and cached()
 * runs the builder only when the mesh library lacks that key. A name is all that is compared, so
 * two requests under one name share whatever the first one made.
 */
#include "content/ride_kit_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>

#include <glm/gtc/constants.hpp>

#include "platform/render/render_world.h"

namespace velotrax::content {
namespace {

constexpr float kPi = glm::pi<float>();

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// How much of a pixel lies inside a shape, from its signed distance to the edge (negative inside).
float coverage(float signedDistance) { return clamp01(0.5f - signedDistance); }

// t is not limited here; callers keep it between 0 and 1. Alpha is mixed along with the colour.
vt::Color mix(vt::Color a, vt::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
vt::Color scaled(vt::Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }
// Moves each channel the fraction k of its way to white: 0.2 with k = 0.55 becomes 0.64.
vt::Color lifted(vt::Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }
vt::Color withAlpha(vt::Color c, float a) { return {c.r, c.g, c.b, a}; }

// Lays `top` over `under` by the top colour's alpha.
vt::Color over(vt::Color under, vt::Color top) {
    // Colours are not premultiplied by alpha, so the weighted sum is divided by the resulting
    // alpha. Half-transparent over half-transparent gives an alpha of 0.75, with the top colour
    // weighing 0.5 / 0.75, two thirds. Two fully transparent colours would divide by zero, hence
    // the early return.
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}
void blend(vt::Image& img, int x, int y, vt::Color c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    img.setPixel(x, y, over(img.pixel(x, y), c));
}

std::string key(const char* what, std::initializer_list<float> numbers) {
    std::ostringstream out;
    out << what;
    // Rounded to thousandths, so sizes or colours closer than that can share a mesh. The leading
    // word keeps shapes apart that are described by the same numbers.
    for (float n : numbers) out << ' ' << std::round(n * 1000) / 1000;
    return out.str();
}

// Five-by-seven capitals for the few words painted into pictures.
const std::array<const char*, 7>* glyph(char c) {
    static const std::array<const char*, 7> n{"X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"};
    static const std::array<const char*, 7> e{"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"};
    static const std::array<const char*, 7> w{"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "XX.XX", "X...X"};
    // The tables are static, so the returned pointer stays valid. A letter without a table gives
    // nullptr, which paintWord() leaves as a blank.
    switch (c) {
        case 'N':
            return &n;
        case 'E':
            return &e;
        case 'W':
            return &w;
        default:
            return nullptr;
    }
}
void paintWord(vt::Image& img, const char* word, int x, int y, int scale, vt::Color colour) {
    // The step sits in the loop header, so a letter skipped by continue still takes its room: five
    // columns and one of spacing, times scale. Nothing is clipped here; the caller has to place
    // the word inside the picture.
    for (const char* c = word; *c; ++c, x += 6 * scale) {
        const auto* g = glyph(*c);
        if (!g) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if ((*g)[row][col] == 'X')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            img.setPixel(x + col * scale + dx, y + row * scale + dy, colour);
    }
}

}  // namespace

vt::Image paintVerticalGradient(int width, int height, vt::Color top, vt::Color bottom) {
    vt::Image img = vt::Image::filled(width, height, top);
    for (int y = 0; y < height; ++y) {
        // With a single row height - 1 would be zero, so that row simply takes the top colour.
        const vt::Color c = mix(top, bottom, height > 1 ? float(y) / float(height - 1) : 0);
        for (int x = 0; x < width; ++x) img.setPixel(x, y, c);
    }
    return img;
}

vt::Image paintButtonFace(vt::Color colour, bool pressed) {
    // A column is enough: the face only changes from top to bottom, and the mesh gives the outline.
    const int w = 4, h = 64;
    vt::Image img = vt::Image::filled(w, h, colour);
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);
        vt::Color c;
        // The lift towards white falls from 0.32 to 0.12 across the gloss, and the jump to the
        // plain colour at t = 0.46 draws the gloss's lower edge. The body then darkens to 0.82
        // before the foot drops to 0.62 in rows 56 to 63.
        if (!pressed) {
            // A gloss over the upper half, the body darkening downwards, a darker lip at the foot.
            if (t < 0.08f)
                c = lifted(colour, 0.55f);
            else if (t < 0.46f)
                c = lifted(colour, 0.32f - 0.2f * (t - 0.08f) / 0.38f);
            else if (t < 0.88f)
                c = scaled(colour, 1.0f - 0.18f * (t - 0.46f) / 0.42f);
            else
                c = scaled(colour, 0.62f);
        } else {
            // Pushed in: darker, the shadow now along the top edge and no gloss.
            if (t < 0.12f)
                c = scaled(colour, 0.45f);
            else
                c = scaled(colour, 0.62f + 0.16f * (t - 0.12f) / 0.88f);
        }
        // scaled() and lifted() pass the caller's alpha through; the face is made opaque whatever
        // colour came in.
        c.a = 1;
        for (int x = 0; x < w; ++x) img.setPixel(x, y, c);
    }
    return img;
}

// Painted from back to front: sky over the ground colour, stars, skyline, then the road. Each
// layer overwrites the one before, so the order matters.
vt::Image paintPreview(const PreviewLook& look) {
    const int w = 64, h = 80, horizon = 40;
    vt::Image img = vt::Image::filled(w, h, look.ground);
    for (int y = 0; y < horizon; ++y) {
        const vt::Color c = mix(look.skyTop, look.skyHorizon, float(y) / float(horizon - 1));
        for (int x = 0; x < w; ++x) img.setPixel(x, y, c);
    }
    uint32_t seed = 977;
    auto next = [&] {
        // A fixed seed paints the same card each time. Each call moves the sequence on, so adding
        // or removing one changes whatever is drawn after it. The low eight bits are dropped
        // because they repeat quickly in a generator that wraps at 32 bits.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // Stars keep to rows 0 to 27 and use up 80 numbers, so the same skyline is laid out
    // differently with stars than without.
    if (look.stars)
        for (int i = 0; i < 40; ++i) img.setPixel(int(next() % w), int(next() % (horizon - 12)), {0.9f, 0.92f, 1, 1});
    // What stands along the horizon.
    for (int x = 0; x < w;) {
        const int width = 5 + int(next() % 6);
        switch (look.skyline) {
            case PreviewLook::Skyline::Trees: {
                // A width of 8 gives r = 5 and a crown centred on row 34, six rows above the
                // horizon.
                const int r = width / 2 + 1, cx = x + r, cy = horizon - r - 1;
                for (int y = cy - r; y <= horizon; ++y)
                    for (int px = cx - r; px <= cx + r; ++px) {
                        // Below the centre the vertical part is held at zero, so only the sideways
                        // distance counts: the crown is round on top and drops straight down to
                        // the horizon.
                        const float d = std::hypot(float(px - cx), float(std::min(y, cy) - cy)) - float(r);
                        if (d < 0.5f)
                            img.setPixel(px, y,
                                         y > cy ? vt::Color{0.14f, 0.36f, 0.16f, 1} : vt::Color{0.18f, 0.46f, 0.2f, 1});
                    }
                break;
            }
            case PreviewLook::Skyline::Towers:
            case PreviewLook::Skyline::LitTowers: {
                const bool lit = look.skyline == PreviewLook::Skyline::LitTowers;
                // Towers are 8 to 29 rows high and drawn one column narrower than width, which
                // keeps neighbours apart even when the random gap is 0.
                const int height = 8 + int(next() % 22);
                const vt::Color wall = lit ? vt::Color{0.1f, 0.11f, 0.2f, 1}
                                           : vt::Color{0.48f + float(next() % 20) / 100, 0.52f, 0.58f, 1};
                for (int y = horizon - height; y <= horizon; ++y)
                    for (int px = x; px < x + width - 1; ++px) {
                        // Windows fall on rows 1, 4, 7 and so on from the top and on columns 1, 3,
                        // 5 from the left. On lit towers two windows in three, on average, are
                        // bright; otherwise they are a darker shade of the wall.
                        const bool window = (y - horizon + height) % 3 == 1 && (px - x) % 2 == 1;
                        vt::Color c = wall;
                        if (window) c = lit ? ((next() % 3) ? vt::Color{1, 0.82f, 0.4f, 1} : wall) : scaled(wall, 0.7f);
                        img.setPixel(px, y, c);
                    }
                break;
            }
            case PreviewLook::Skyline::Houses: {
                const int height = 5 + int(next() % 3), base = horizon;
                const vt::Color wall{0.85f, 0.74f, 0.58f, 1}, roof{0.62f, 0.2f, 0.14f, 1};
                for (int y = base - height; y <= base; ++y)
                    for (int px = x; px < x + width; ++px) img.setPixel(px, y, wall);
                // Each row loses a pixel at both ends, and the lowest overhangs the walls by one:
                // a house 6 wide gets roof rows of 8, 6, 4 and 2 pixels.
                for (int row = 0; row < width / 2 + 1; ++row)
                    for (int px = x + row - 1; px <= x + width - row; ++px) img.setPixel(px, base - height - row, roof);
                break;
            }
        }
        x += width + int(next() % 3);
    }
    // The road runs from the foot of the card to a point on the horizon.
    for (int y = horizon + 1; y < h; ++y) {
        const float t = float(y - horizon) / float(h - horizon);
        // Half the road's width grows from 2.75 just below the horizon to 31.25 on the last row,
        // nearly the whole picture.
        const float half = 2 + t * 30;
        for (int x = 0; x < w; ++x) {
            const float dx = std::abs(float(x) + 0.5f - w / 2.0f);
            if (dx > half + 1) continue;
            // Edge lines win over dashes. The dashes alternate by the square root of t, which
            // changes fast near the horizon and slowly at the foot, so they are short far away and
            // grow longer towards the viewer.
            vt::Color c = look.road;
            if (dx > half - 1.2f)
                c = {0.92f, 0.92f, 0.88f, 1};  // edge lines
            else if (dx < 0.6f + t && int(std::pow(t, 0.5f) * 14) % 2 == 0)
                c = {0.95f, 0.85f, 0.3f, 1};  // dashes
            // Full strength up to half, then fading out over one more pixel: at half + 0.25 the
            // road covers 75% of what is there.
            img.setPixel(x, y, mix(img.pixel(x, y), c, clamp01(half + 1 - dx)));
        }
    }
    return img;
}

vt::Image paintGlow(vt::Color colour) {
    const int s = 64;
    // The empty pixels carry the glow's own colour at zero alpha, so smoothing between neighbours
    // at the rim brings in no other tint.
    vt::Image img = vt::Image::filled(s, s, withAlpha(colour, 0));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = float(x) + 0.5f - s / 2.0f, dy = float(y) + 0.5f - s / 2.0f;
            const float r = std::hypot(dx, dy) / (s / 2.0f);
            if (r >= 1) continue;
            const float angle = std::atan2(dy, dx);
            // The absolute cosine of six times the angle peaks twelve times in a turn, giving
            // twelve rays; the sixth power narrows them.
            const float ray = std::pow(std::abs(std::cos(angle * 6)), 6.0f);
            const float fall = std::pow(1 - r, 1.3f);
            // The glow keeps a base of 0.3 between the rays, and a bright core is added inside r =
            // 0.25. Halfway out, at r = 0.5, alpha is about 0.12 between rays and 0.65 on one.
            const float a = clamp01(fall * (0.3f + 1.3f * ray) + (r < 0.25f ? (0.25f - r) * 2 : 0));
            img.setPixel(x, y, withAlpha(lifted(colour, 0.4f * (1 - r)), a));
        }
    return img;
}

vt::Image paintSpinner(vt::Color colour) {
    const int s = 64;
    vt::Image img = vt::Image::filled(s, s, withAlpha(colour, 0));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = float(x) + 0.5f - s / 2.0f, dy = s / 2.0f - float(y) - 0.5f;
            const float r = std::hypot(dx, dy);
            // A band nine pixels wide centred on radius 25, from 20.5 to 29.5, with softened
            // edges.
            const float ring = coverage(std::abs(r - 25) - 4.5f);
            if (ring <= 0) continue;
            // Bright at the head, fading round to nothing at the tail.
            const float around = (std::atan2(dy, dx) + kPi) / (2 * kPi);
            // The angle jumps between pi and -pi at the left of the ring, so head and tail meet
            // there: alpha is close to 1 just above the middle and close to 0.1 just below it.
            img.setPixel(x, y, withAlpha(colour, ring * (0.1f + 0.9f * around)));
        }
    return img;
}

vt::Image paintSticker() {
    const int s = 64;
    vt::Image img = vt::Image::filled(s, s, {1, 0.3f, 0.1f, 0});
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = float(x) + 0.5f - s / 2.0f, dy = float(y) + 0.5f - s / 2.0f;
            const float r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
            const float edge = 26 + 4 * std::cos(angle * 14);  // a starburst of fourteen points
            const float inside = coverage(r - edge);
            if (inside <= 0) continue;
            // The outer 2.5 pixels follow the points as a white border; inside it the colour runs
            // from yellow at the centre to red-orange.
            const vt::Color face =
                r > edge - 2.5f ? vt::Color{1, 1, 1, 1} : mix({1, 0.78f, 0.15f, 1}, {0.95f, 0.25f, 0.1f, 1}, r / edge);
            img.setPixel(x, y, withAlpha(face, inside));
        }
    // At scale 2 three letters measure 3 * 12 - 2 = 34 by 14 pixels, so stepping back 17 and 7
    // centres the word. It comes last because the loop above would paint over it.
    paintWord(img, "NEW", 32 - 17, 32 - 7, 2, {1, 1, 1, 1});
    return img;
}

vt::Image paintCoin() {
    const int s = 32;
    vt::Image img = vt::Image::filled(s, s, {1, 0.8f, 0.2f, 0});
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float dx = float(x) + 0.5f - s / 2.0f, dy = float(y) + 0.5f - s / 2.0f;
            const float r = std::hypot(dx, dy);
            const float inside = coverage(r - 15);
            if (inside <= 0) continue;
            vt::Color c = r > 12 ? vt::Color{0.85f, 0.55f, 0.08f, 1}
                                 : mix({1, 0.93f, 0.45f, 1}, {1, 0.72f, 0.12f, 1}, (dy + 12) / 24);
            // A five-pointed star stamped in the middle.
            const float angle = std::atan2(dx, -dy);
            // The angle is measured from straight up, so one point of the star faces the top. The
            // cosine peaks five times in a turn, moving the star's edge between 4 and 7.5 pixels
            // from the centre.
            const float star = 4 + 3.5f * std::pow(std::abs(std::cos(angle * 2.5f)), 3.0f);
            if (r < star) c = {1, 0.98f, 0.75f, 1};
            img.setPixel(x, y, withAlpha(c, inside));
        }
    return img;
}

vt::Image paintLogo() {
    const int w = 256, h = 160;
    vt::Image img = vt::Image::filled(w, h, {1, 0.6f, 0.1f, 0});
    const float cx = 150, cy = 58, tyre = 44;
    // Speed streaks trailing the wheel.
    for (int i = 0; i < 5; ++i) {
        // The middle streak is the longest at 70, its neighbours are 54 and the outer two 38. They
        // run 6 pixels past the tyre's outer edge, and the wheel is painted over their ends.
        const float y = cy - 28 + float(i) * 14, length = 70 - std::abs(float(i) - 2) * 16;
        for (int x = int(cx - tyre - length); x < int(cx - tyre + 6); ++x)
            for (int dy = -2; dy <= 2; ++dy) {
                const float fade = clamp01((float(x) - (cx - tyre - length)) / length);
                blend(img, x, int(y) + dy,
                      {1, 0.55f + 0.1f * float(i % 2), 0.12f, fade * coverage(std::abs(float(dy)) - 1.5f)});
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            // Tyre, rim and five spokes round a hub.
            const float tyreCover = coverage(std::abs(r - tyre + 6) - 6);
            // A ring is the distance from its centre line less half its thickness: the tyre covers
            // radii 32 to 44, the rim 27 to 31.
            const float rimCover = coverage(std::abs(r - tyre + 15) - 2);
            const float angle = std::atan2(dy, dx);
            float spoke = 0;
            for (int k = 0; k < 5; ++k) {
                // Turning the angle back by spoke k puts that spoke at zero, where sin(a) * r is
                // the distance across it. Without the cos(a) > 0 test each spoke would also run
                // out the opposite side, making ten. They end at radius 29, under the rim.
                const float a = angle - float(k) * 2 * kPi / 5;
                const float across = std::abs(std::sin(a)) * r;
                if (std::cos(a) > 0 && r < tyre - 15) spoke = std::max(spoke, coverage(across - 2.5f));
            }
            const float hub = coverage(r - 9);
            // Later layers cover earlier ones: the orange line sits on the tyre's outer three
            // pixels, and the hub hides where the spokes meet.
            if (tyreCover > 0) blend(img, x, y, {0.12f, 0.12f, 0.16f, tyreCover});
            if (tyreCover > 0 && std::abs(r - tyre + 1.5f) < 1.5f) blend(img, x, y, {1, 0.62f, 0.1f, tyreCover});
            if (rimCover > 0) blend(img, x, y, {1, 0.7f, 0.15f, rimCover});
            if (spoke > 0) blend(img, x, y, {0.92f, 0.93f, 0.96f, spoke});
            if (hub > 0) blend(img, x, y, {1, 0.5f, 0.08f, hub});
        }
    return img;
}

// Released comes first and pressed second, and callers rely on that order by position. The colour
// counts only on the first call for a name.
const ButtonLooks& RideKitArt::buttonLooks(const std::string& name, vt::Color colour) {
    auto& slot = looks_[name];
    if (slot.empty()) {
        slot.push_back(picture(name + " released", [colour] { return paintButtonFace(colour, false); }));
        slot.push_back(picture(name + " pressed", [colour] { return paintButtonFace(colour, true); }));
    }
    return slot;
}

std::shared_ptr<const vt::Texture> RideKitArt::picture(const std::string& name, const std::function<vt::Image()>& paint,
                                                       bool mipmaps) {
    auto& slot = pictures_[name];
    if (!slot) {
        auto texture = std::make_shared<vt::Texture>(name, paint());
        // Without clamping, smoothing at the top row could mix in the bottom row. Giving up
        // mipmaps also switches to nearest filtering, so that flag keeps pixels hard-edged.
        texture->wrap = vt::TextureWrap::Clamp;
        texture->mipmaps = mipmaps;
        if (!mipmaps) texture->filter = vt::TextureFilter::Nearest;
        slot = engine_.module<vt::RenderWorld>().textures().add(name, std::move(texture));
    }
    return slot;
}

// Shares materials_ with solid(), so a name must belong to one of the two: the second caller would
// get the first one's material, lit or not. The texture may be null for a plain colour, and is
// ignored once the material exists.
std::shared_ptr<vt::Material> RideKitArt::glowing(const std::string& name, vt::Color colour,
                                                  std::shared_ptr<const vt::Texture> texture) {
    auto& slot = materials_[name];
    if (!slot) {
        slot = std::make_shared<vt::Material>(name, colour);
        slot->lit = false;
        if (texture) slot->setMainTexture(std::move(texture));
    }
    return slot;
}

std::shared_ptr<vt::Material> RideKitArt::solid(const std::string& name, vt::Color colour) {
    auto& slot = materials_[name];
    if (!slot) slot = std::make_shared<vt::Material>(name, colour);
    return slot;
}

// Recalculates the bounds itself, unlike RideAssets::cached(), so the builders here need not. Both
// classes store into the render world's mesh library, so their names must not collide.
std::shared_ptr<const vt::Mesh> RideKitArt::cached(const std::string& name, const std::function<vt::Mesh()>& make) {
    auto& meshes = engine_.module<vt::RenderWorld>().meshes();
    if (meshes.contains(name)) return meshes.find(name);
    vt::Mesh mesh = make();
    mesh.name = name;
    mesh.recalculateBounds();
    return meshes.add(name, std::make_shared<const vt::Mesh>(std::move(mesh)));
}

namespace {

// A fan round the middle through `rim`, which runs clockwise as the camera sees it (wound as
// mesh.h asks for a face whose outside is -z).
vt::Mesh fan(const std::vector<vt::Vec2>& rim, vt::Vec2 size, const vt::Color* top, const vt::Color* bottom) {
    // Vertex colours are added only when top is given, and bottom must then be given too. Texture
    // coordinates follow position, running from 0 to 1 across size, and the same fraction picks
    // the shade between bottom and top.
    vt::Mesh m;
    auto add = [&](vt::Vec2 p) {
        m.positions.emplace_back(p.x, p.y, 0);
        m.normals.emplace_back(0, 0, -1);
        m.uvs.emplace_back(p.x / size.x + 0.5f, p.y / size.y + 0.5f);
        if (top) m.colours.push_back(mix(*bottom, *top, p.y / size.y + 0.5f));
    };
    add({0, 0});
    for (vt::Vec2 p : rim) add(p);
    const auto n = uint32_t(rim.size());
    for (uint32_t i = 0; i < n; ++i) m.indices.insert(m.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    return m;
}

// A rounded rectangle cut for the rasteriser: one big middle, four edge bands and a small fan in
// each corner. A fan from the middle out to the rim made long slivers, and a software rasteriser
// pays for every tile a triangle's edges cross: the buttons cost several times as much that way.
vt::Mesh roundedMesh(vt::Vec2 size, float radius, const vt::Color* top, const vt::Color* bottom) {
    const vt::Vec2 h = size * 0.5f;
    // Limited to half the shorter side: a 4 x 2 rectangle asked for a radius of 5 gets 1 and
    // becomes a pill.
    const float r = std::clamp(radius, 0.0f, std::min(h.x, h.y));
    vt::Mesh m;
    auto add = [&](vt::Vec2 p) {
        m.positions.emplace_back(p.x, p.y, 0);
        m.normals.emplace_back(0, 0, -1);
        m.uvs.emplace_back(p.x / size.x + 0.5f, p.y / size.y + 0.5f);
        if (top) m.colours.push_back(mix(*bottom, *top, p.y / size.y + 0.5f));
        return uint32_t(m.positions.size() - 1);
    };
    // Corners given clockwise as the camera sees them, so each face's outside is -z (mesh.h).
    auto quad = [&](vt::Vec2 a, vt::Vec2 b, vt::Vec2 c, vt::Vec2 d) {
        const uint32_t i = add(a), j = add(b), k = add(c), l = add(d);
        m.indices.insert(m.indices.end(), {i, j, k, i, k, l});
    };
    const float ix = h.x - r, iy = h.y - r;
    quad({-ix, -iy}, {-ix, iy}, {ix, iy}, {ix, -iy});
    // At radius 0 the middle already fills the rectangle, and the bands and corners would have no
    // area.
    if (r > 0) {
        quad({-ix, iy}, {-ix, h.y}, {ix, h.y}, {ix, iy});      // top band
        quad({-ix, -h.y}, {-ix, -iy}, {ix, -iy}, {ix, -h.y});  // bottom band
        quad({-h.x, -iy}, {-h.x, iy}, {-ix, iy}, {-ix, -iy});  // left band
        quad({ix, -iy}, {ix, iy}, {h.x, iy}, {h.x, -iy});      // right band
        constexpr int kSteps = 6;
        // Clockwise from the top right, matching the start angles below: 90, 0, -90 and -180
        // degrees. Each corner sweeps 90 degrees clockwise in six steps of 15, so reordering the
        // centres would pair them with the wrong arcs.
        const std::array<vt::Vec2, 4> centres{vt::Vec2(ix, iy), vt::Vec2(ix, -iy), vt::Vec2(-ix, -iy),
                                              vt::Vec2(-ix, iy)};
        for (int corner = 0; corner < 4; ++corner) {
            const vt::Vec2 c = centres[std::size_t(corner)];
            const uint32_t middle = add(c);
            const float from = kPi / 2 - float(corner) * kPi / 2;
            uint32_t previous = add(c + r * vt::Vec2(std::cos(from), std::sin(from)));
            for (int k = 1; k <= kSteps; ++k) {
                const float a = from - float(k) / kSteps * kPi / 2;
                const uint32_t next = add(c + r * vt::Vec2(std::cos(a), std::sin(a)));
                m.indices.insert(m.indices.end(), {middle, previous, next});
                previous = next;
            }
        }
    }
    return m;
}

}  // namespace

std::shared_ptr<const vt::Mesh> RideKitArt::roundedRect(vt::Vec2 size, float radius) {
    return cached(key("rounded", {size.x, size.y, radius}),
                  [=] { return roundedMesh(size, radius, nullptr, nullptr); });
}

std::shared_ptr<const vt::Mesh> RideKitArt::roundedRect(vt::Vec2 size, float radius, vt::Color top, vt::Color bottom) {
    // The pointers refer to the lambda's own copies of the colours, which live as long as the
    // build that reads them.
    return cached(key("rounded shaded",
                      {size.x, size.y, radius, top.r, top.g, top.b, top.a, bottom.r, bottom.g, bottom.b, bottom.a}),
                  [=] { return roundedMesh(size, radius, &top, &bottom); });
}

std::shared_ptr<const vt::Mesh> RideKitArt::disc(float radius, int sides) {
    return cached(key("disc", {radius, float(sides)}), [=] {
        std::vector<vt::Vec2> rim;
        for (int k = 0; k < sides; ++k) {
            // Starts at the top and goes clockwise, as fan() requires; four sides give a diamond
            // standing on its point.
            const float a = kPi / 2 - float(k) / float(sides) * 2 * kPi;
            rim.push_back(radius * vt::Vec2(std::cos(a), std::sin(a)));
        }
        return fan(rim, vt::Vec2(2 * radius), nullptr, nullptr);
    });
}

std::shared_ptr<const vt::Mesh> RideKitArt::rays(float radius, int count, vt::Color colour) {
    return cached(key("rays", {radius, float(count), colour.r, colour.g, colour.b, colour.a}), [=] {
        vt::Mesh m;
        // The same colour at zero alpha, so a ray fades out towards its end without changing hue.
        // With a count of 12, rays 15 degrees wide alternate with gaps of 15 degrees.
        const vt::Color tip = withAlpha(colour, 0);
        for (int k = 0; k < count; ++k) {
            // Each ray half as wide as the gap between two, wound clockwise (its outside is -z).
            const float middle = 2 * kPi * float(k) / float(count), half = kPi / float(count) / 2;
            const auto base = uint32_t(m.positions.size());
            for (auto [p, c] : {std::pair{vt::Vec2(0), colour},
                                {radius * vt::Vec2(std::cos(middle + half), std::sin(middle + half)), tip},
                                {radius * vt::Vec2(std::cos(middle - half), std::sin(middle - half)), tip}}) {
                m.positions.emplace_back(p.x, p.y, 0);
                m.normals.emplace_back(0, 0, -1);
                m.uvs.emplace_back(0.5f, 0.5f);
                m.colours.push_back(c);
            }
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        }
        return m;
    });
}

std::shared_ptr<const vt::Mesh> RideKitArt::litFloor(float poolRadius, float radius, vt::Color centre, vt::Color pool,
                                                     vt::Color edge) {
    return cached(key("lit floor", {poolRadius, radius, centre.r, centre.g, centre.b, pool.r, pool.g, pool.b, edge.r,
                                    edge.g, edge.b}),
                  [=] {
                      // The pool of light: a square a little wider than it, shaded by the corners of a coarse
                      // grid, fading to the floor's colour at its border. Round it, the plain floor in four big
                      // rectangles. Few, fat triangles: far cells of a fine grid, seen this flat, became slivers
                      // that cost the software rasteriser more than the pixels they cover.
                      constexpr int kCells = 6;
                      // The border lies at least 1.15 pool radii from the centre, where shade()
                      // gives the plain edge colour, so the grid meets the surrounding rectangles
                      // without a visible seam.
                      const float half = poolRadius * 1.15f;
                      vt::Mesh m;
                      auto add = [&](float x, float z, vt::Color c) {
                          m.positions.emplace_back(x, 0, z);
                          m.normals.emplace_back(0, 1, 0);
                          m.uvs.emplace_back(0.5f, 0.5f);
                          m.colours.push_back(c);
                          return uint32_t(m.positions.size() - 1);
                      };
                      auto shade = [&](float x, float z) {
                          const float d = std::hypot(x, z) / poolRadius;
                          // Two fades in a row: centre to pool over the inner half, then pool to
                          // edge over the outer half. A quarter of the way out is midway between
                          // centre and pool.
                          return d >= 1 ? edge : d < 0.5f ? mix(centre, pool, d * 2) : mix(pool, edge, (d - 0.5f) * 2);
                      };
                      // Wound as mesh.h asks for a face whose outside is +y: (x0, z0), (x0, z1), (x1, z1).
                      auto cell = [&](float x0, float z0, float x1, float z1, bool shaded) {
                          auto colour = [&](float x, float z) { return shaded ? shade(x, z) : edge; };
                          const uint32_t a = add(x0, z0, colour(x0, z0)), b = add(x0, z1, colour(x0, z1)),
                                         c = add(x1, z1, colour(x1, z1)), d = add(x1, z0, colour(x1, z0));
                          m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
                      };
                      const float step = 2 * half / kCells;
                      for (int i = 0; i < kCells; ++i)
                          for (int j = 0; j < kCells; ++j)
                              cell(-half + float(i) * step, -half + float(j) * step, -half + float(i + 1) * step,
                                   -half + float(j + 1) * step, true);
                      // The back and front rectangles take the full width, the left and right ones
                      // just the strip between them, so none overlap. This holds while radius is
                      // larger than half.
                      cell(-radius, half, radius, radius, false);    // behind the pool
                      cell(-radius, -radius, radius, -half, false);  // in front of it
                      cell(-radius, -half, -half, half, false);      // left
                      cell(half, -half, radius, half, false);        // right
                      return m;
                  });
}

std::shared_ptr<const vt::Mesh> RideKitArt::gradientQuad(vt::Vec2 size, vt::Color top, vt::Color bottom) {
    return cached(key("gradient quad", {size.x, size.y, top.r, top.g, top.b, bottom.r, bottom.g, bottom.b}), [=] {
        const vt::Vec2 h = size * 0.5f;
        vt::Mesh m;
        m.positions = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
        m.normals.assign(4, vt::Vec3(0, 0, -1));
        m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // In the order of the positions: bottom left, top left, top right, bottom right. Both
        // lists have to change together or the gradient turns.
        m.colours = {bottom, top, top, bottom};
        m.indices = {0, 1, 2, 0, 2, 3};
        return m;
    });
}

}  // namespace velotrax::content
