/*
 * Records one frame of interface into the quad batch: texts placed in the world first, then the
 * widgets in draw-list order, so that later quads lie on top. UiPass::draw stores the scale,
 * offset and game area that drawItem uses to turn screen rectangles into drawable pixels. Labels
 * and captions fetch an image from the text renderer and hand it to drawText at once, before
 * another request could make the pointer stale. Sprites become rounded, plain or textured quads,
 * cut to their fill.
 */
#include "platform/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/gl/world_pass.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text3d.h"
#include "platform/ui/ui_root.h"

namespace vt::gl {
namespace {

// The added 0.12 makes even black visibly lighter. A channel at 0.5 becomes 0.72, one at 0.8 stops
// at 1, and alpha is left alone.
Color lit(Color c) {
    return {std::min(1.0f, c.r * 1.2f + 0.12f), std::min(1.0f, c.g * 1.2f + 0.12f), std::min(1.0f, c.b * 1.2f + 0.12f), c.a};
}

// The caller passes the cosine and sine, worked out once for all four corners. With y up, a
// positive angle turns anticlockwise.
Vec2 rotateAbout(Vec2 p, Vec2 pivot, float cs, float sn) {
    const Vec2 d = p - pivot;
    return pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

}  // namespace

void drawText(QuadBatch& batch, TextRenderer& text, const TextImage& image, Vec2 boxMin, Vec2 boxMax,
              TextAlignment alignment, const TextStyle& style) {
    if (image.inkWidth <= 0 || image.inkHeight <= 0) return;
    const Vec2 size(float(image.width), float(image.height));
    float x = alignment == TextAlignment::Left    ? boxMin.x
              : alignment == TextAlignment::Right ? boxMax.x - size.x
                                                  : (boxMin.x + boxMax.x - size.x) / 2;
    // The block is centred vertically whatever the alignment, which only moves it sideways.
    float y = (boxMin.y + boxMax.y - size.y) / 2;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const Vec2 at(std::round(x), std::round(y));
    // The ink's rectangle of a picture placed with its bottom-left corner at `corner`, `margin`
    // pixels of it around the text on every side; drawn with the texels it covered before.
    auto ink = [&](Vec2 corner, float margin, Color c, Color outline, GLuint texture, bool outlined) {
        // Image rows run down while the screen's y runs up, so the vertical ends swap. With a
        // height of 40, ink from row 8, 20 rows tall and no margin, the quad spans 12 to 32 above
        // the corner and v goes from 0.7 at its bottom to 0.2 at its top.
        const Vec2 whole = size + 2 * margin;
        const float left = float(image.inkX), top = float(image.inkY);
        const float right = left + float(image.inkWidth) + 2 * margin, bottom = top + float(image.inkHeight) + 2 * margin;
        const Vec2 min = corner + Vec2(left, whole.y - bottom), max = corner + Vec2(right, whole.y - top);
        const Vec2 uvMin(left / whole.x, bottom / whole.y), uvMax(right / whole.x, top / whole.y);
        if (outlined) batch.outlinedText(min, max, uvMin, uvMax, texture, c, outline);
        else batch.rect(min, max, c, texture, uvMin, uvMax, true);
    };
    const float e = std::max(1.0f, std::round(style.effectPixels));
    Color effect = style.effectColour;
    // The shadow or outline fades along with the text.
    effect.a *= style.colour.a;
    // Recorded before the text so that it lies beneath, shifted right and down by e pixels.
    if (style.shadow) ink(at + Vec2(e, -e), 0, effect, {}, image.texture, false);
    // The text and one grown copy in a single pass: a ring of copies, or the outline and then the
    // text, would blend the box's pixels once per copy.
    if (style.outline)
        if (const GLuint both = text.outlineOf(image, int(e))) {
            // Taken from the image and not from e, because outlineOf limits the thickness to 16;
            // the quad must match the margin the texture really has.
            const float grow = float(image.outlinePixels);
            ink(at - Vec2(grow), grow, style.colour, effect, both, true);
            return;
        }
    // Also reached when no outline texture could be had, so the text still shows.
    ink(at, 0, style.colour, {}, image.texture, false);
}

// Each side is handled alone, and only outwards. A widget touching the canvas's left edge, with
// min.x at 120 in a game area starting at 0, is stretched to 0; one starting 5 units inside stays
// at 120.
void reachGameEdges(Vec2 canvasMin, Vec2 canvasMax, Vec2 canvasSize, const PixelArea& game, Vec2& min, Vec2& max) {
    if (canvasMin.x <= 0) min.x = std::min(min.x, game.min().x);
    if (canvasMin.y <= 0) min.y = std::min(min.y, game.min().y);
    if (canvasMax.x >= canvasSize.x) max.x = std::max(max.x, game.max().x);
    if (canvasMax.y >= canvasSize.y) max.y = std::max(max.y, game.max().y);
}

void UiPass::draw(UiRoot& ui, const FrameView& frame, const PixelArea& game) {
    // An empty screen counts as one pixel, which keeps the divisions below from dividing by zero.
    const float sw = float(std::max(frame.screen.width, 1)), sh = float(std::max(frame.screen.height, 1));
    screenToDrawable_ = {float(game.width) / sw, float(game.height) / sh};
    offset_ = game.min();
    game_ = game;
    for (const Text3D* t : ui.texts())
        if (t && t->isActiveAndEnabled() && !t->isBeingDestroyed()) drawWorldText(*t, frame, game);
    const float scale = ui.fit().scale * screenToDrawable_.y;
    for (const UiDrawItem& item : ui.drawList()) drawItem(item, scale);
}

void UiPass::drawWorldText(const Text3D& t, const FrameView& frame, const PixelArea& game) {
    if (t.text.empty() || t.fontSize <= 0 || t.characterSize <= 0) return;
    const Mat4& model = t.object().localToWorld();
    const Vec3 origin(model[3]);
    // The topmost camera that sees the text draws it.
    for (auto it = frame.cameras.rbegin(); it != frame.cameras.rend(); ++it) {
        const Camera& cam = **it;
        const PixelArea area = cameraArea(cam, game);
        if (area.width <= 0 || area.height <= 0) continue;
        const Mat4 vp = cam.projectionMatrix(float(area.width) / float(area.height)) * cam.viewMatrix();
        // Only the object's origin is tested: a text whose origin is out of view is skipped for
        // this camera even if some letters would reach in.
        if (!Frustum(vp).contains(origin)) continue;
        auto toPixels = [&](Vec3 local, bool& behind) {
            const Vec4 clip = vp * model * Vec4(local, 1);
            // A point at or behind the camera has no usable projection. The flag records that,
            // while the clamp below keeps the division finite.
            if (clip.w <= 1e-6f) behind = true;
            const Vec2 ndc = Vec2(clip) / std::max(clip.w, 1e-6f);
            return Vec2(float(area.x) + (ndc.x + 1) * 0.5f * float(area.width),
                        float(area.y) + (ndc.y + 1) * 0.5f * float(area.height));
        };
        const float lineWorld = float(t.fontSize) * t.characterSize;  // in the object's own units
        bool behind = false;
        // The projected length of one line, upright in the object's own space, gives its size in
        // pixels. Below 2 the text is given up, without trying the cameras beneath.
        const float linePixels = glm::length(toPixels({0, lineWorld, 0}, behind) - toPixels({0, 0, 0}, behind));
        if (behind || linePixels < 2) return;
        // Even sizes only, so a text that grows or shrinks smoothly is not rasterised every frame.
        const int px = std::clamp(int(std::lround(linePixels / 2)) * 2, 6, 256);
        const TextImage* img = text_.get({t.text, px, 0, 0, TextAlignment::Centre, true});
        if (!img) return;
        // Ties the quad to the object's units, whatever rounding or clamping did to the pixel
        // size: a line of 2 units drawn at 40 pixels gives 0.05, so an image 200 wide spans 10
        // units.
        const float perPixel = lineWorld / float(img->pixelSize);
        const float w = float(img->width) * perPixel, h = float(img->height) * perPixel;
        // The remainder by 3 picks the column and the quotient the row: 5 is right and middle, so
        // left is -w and top is h / 2.
        const int a = int(t.anchor);
        const float left = (a % 3 == 0) ? 0 : (a % 3 == 1) ? -w / 2 : -w;
        const float top = (a / 3 == 0) ? 0 : (a / 3 == 1) ? h / 2 : h;
        const std::array<Vec2, 4> corners{toPixels({left, top - h, 0}, behind), toPixels({left + w, top - h, 0}, behind),
                                          toPixels({left + w, top, 0}, behind), toPixels({left, top, 0}, behind)};
        // One corner behind the camera would distort the quad, so the whole text is dropped.
        if (behind) return;
        batch_.quad(corners, {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)}, t.colour, img->texture, true);
        return;
    }
}

void UiPass::drawItem(const UiDrawItem& item, float scale) {
    const Widget& w = *item.widget;
    Vec2 min = offset_ + item.screenRect.min * screenToDrawable_;
    Vec2 max = offset_ + item.screenRect.max * screenToDrawable_;
    Color colour = w.colour;
    // The item's alpha replaces the widget's own; it does not multiply it.
    colour.a = item.alpha;

    if (const auto* label = dynamic_cast<const Label*>(&w)) {
        const Vec2 box = max - min;
        const int px = std::max(1, int(std::lround(float(label->fontSize) * scale)));
        const TextImage* img = text_.get(
            {label->text, px, int(std::lround(box.x)), int(std::lround(box.y)), label->alignment, false});
        if (!img) return;
        drawText(batch_, text_, *img, min, max, label->alignment,
                 {colour, label->outline, label->shadow, label->effectColour, 2 * scale});
        return;
    }
    const auto* sprite = dynamic_cast<const Sprite*>(&w);
    if (!sprite) return;
    const bool turned = std::abs(item.rotationDegrees) > 1e-3f;
    // A turned sprite keeps its size, as its edges no longer run along the game area's.
    if (!turned) reachGameEdges(item.canvasRect.min, item.canvasRect.max, CanvasFit::kReferenceSize, game_, min, max);
    if (const Button* b = w.object().get<Button>(); b && b->pressed() && b->face() == &w) colour = lit(colour);

    const float fill = sprite->fillAmount();
    if (fill <= 0) return;
    // The texture is cut together with the rectangle, so a part-filled picture is cropped, not
    // squeezed: 200 pixels at a fill of 0.25 draws 50 pixels with u from 0 to 0.25.
    Vec2 cutMax = max, uvMax{1, 1};
    if (sprite->fillDirection == FillDirection::Horizontal) {
        cutMax.x = min.x + (max.x - min.x) * fill;
        uvMax.x = fill;
    } else {
        cutMax.y = min.y + (max.y - min.y) * fill;
        uvMax.y = fill;
    }
    // Rounding is only for a full, upright rectangle without a picture; anything else goes on to
    // the quad below with square corners.
    if (!item.sprite && sprite->cornerRadius > 0 && fill >= 1 && !turned) {
        batch_.roundedRect(min, max, sprite->cornerRadius * scale, colour);
        return;
    }
    const GLuint texture = !item.sprite        ? cache_.white()
                           : item.sprite->pixels ? cache_.image(item.sprite->pixels)
                                                 : cache_.image(item.sprite->picture);
    std::array<Vec2, 4> corners{min, Vec2(cutMax.x, min.y), cutMax, Vec2(min.x, cutMax.y)};
    if (turned) {
        // The pivot comes from the whole rectangle, not the cut one, so a bar turns about the same
        // point however full it is.
        const Vec2 pivot = min + (max - min) * w.pivot;
        const float r = glm::radians(item.rotationDegrees), cs = std::cos(r), sn = std::sin(r);
        for (Vec2& c : corners) c = rotateAbout(c, pivot, cs, sn);
    }
    batch_.quad(corners, {Vec2(0, 0), Vec2(uvMax.x, 0), uvMax, Vec2(0, uvMax.y)}, colour, texture);

    if (item.sprite && !item.sprite->caption.empty()) {
        const SpriteInfo& info = *item.sprite;
        // The caption's area is given in fractions of the uncut rectangle, so it does not move
        // with the fill.
        const Vec2 areaMin = min + (max - min) * info.captionMin, areaMax = min + (max - min) * info.captionMax;
        const Vec2 box = areaMax - areaMin;
        if (box.x <= 0 || box.y <= 0) return;
        // Without a size of its own the caption takes 0.42 of its area's height, so 50 pixels
        // gives 21; the text renderer may shrink it further.
        const float size = info.captionSize > 0 ? info.captionSize * scale : box.y * 0.42f;
        const int px = std::max(1, int(std::lround(size)));
        // An area of 200 by 50 loses 16 pixels at each side and 3 at top and bottom, leaving 168
        // by 44 for the text.
        const Vec2 inset(box.x * 0.08f, box.y * 0.06f);
        const TextImage* img = text_.get({info.caption, px, int(box.x - 2 * inset.x), int(box.y - 2 * inset.y),
                                          TextAlignment::Centre, true});
        if (!img) return;
        Color c = info.captionColour;
        c.a *= item.alpha;
        drawText(batch_, text_, *img, areaMin + inset, areaMax - inset, TextAlignment::Centre,
                 {c, false, true, {0, 0, 0, 0.35f}, std::max(1.0f, 1.5f * scale)});
    }
}

}  // namespace vt::gl
