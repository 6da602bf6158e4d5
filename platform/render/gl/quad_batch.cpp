/*
 * Records a frame's quads in drawing order, groups neighbours with the same state into runs and
 * issues one draw call per run. The shape methods all end in put(), which also notes which whole
 * pixels each opaque upright quad hides. From those notes come the runs that need no drawing and
 * the parts of an area still worth drawing beneath. The order is begin(), the shapes, optionally
 * markCovered() before the world is drawn, then draw(), which empties the batch. Recording must be
 * finished before markCovered() or draw(), since the upload and the search for unseen runs happen
 * once per batch.
 */
#include "platform/render/gl/quad_batch.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace vt::gl {

QuadBatch::QuadBatch(FlatPrograms& programs, GLuint white) : programs_(programs), white_(white) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the pointers are set: each glVertexAttribPointer stores the
    // buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(kEffect);
    glVertexAttribPointer(kEffect, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, effect)));
    glBindVertexArray(0);
    vertices_.reserve(6 * 512);
    runs_.reserve(128);
    boxes_.reserve(512);
    for (auto* list : {&hidden_, &parts_, &covering_, &across_}) list->reserve(128);
    rows_.reserve(256);
    hiddenBy_.reserve(128);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

// Clearing keeps the vectors' storage, so steady frames allocate nothing. hidden_ and hiddenBy_
// run in parallel and must be emptied together.
void QuadBatch::begin(int w, int h) {
    width_ = w;
    height_ = h;
    vertices_.clear();
    runs_.clear();
    boxes_.clear();
    hidden_.clear();
    hiddenBy_.clear();
    unseenFound_ = false;
    uploaded_ = false;
    drawnEarly_ = false;
}

void QuadBatch::upload() {
    if (uploaded_) return;
    uploaded_ = true;
    if (vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grow the buffer only when needed; steady frames re-fill the same storage.
    if (vertices_.size() > capacity_) {
        // Takes the vector's capacity, not its size, so the buffer grows in the vector's larger
        // steps. With the constructor's reserve that is at least 3072 vertices.
        capacity_ = vertices_.capacity();
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data());
}

// Marks a run unseen when one opaque rectangle recorded after it contains the box round all its
// quads. Several rectangles that hide it only together do not count, so a run may be drawn
// needlessly but is not dropped wrongly.
void QuadBatch::findUnseen() {
    if (unseenFound_) return;
    unseenFound_ = true;
    if (hidden_.empty()) return;
    for (Run& r : runs_) {
        // Each quad is six corners, and its box is at the same place in boxes_.
        const std::size_t first = std::size_t(r.first) / 6, end = first + std::size_t(r.count) / 6;
        Box box = boxes_[first];
        for (std::size_t i = first + 1; i < end; ++i)
            box.min = glm::min(box.min, boxes_[i].min), box.max = glm::max(box.max, boxes_[i].max);
        for (std::size_t h = 0; h < hidden_.size() && !r.unseen; ++h) {
            // A run with first = 24 and count = 18 holds quads 4 to 6, so end is 7 and only a
            // rectangle from quad 7 or later can hide it. One inside the run or before it lies
            // beneath some of its quads.
            const Pixels& p = hidden_[h];
            r.unseen = hiddenBy_[h] >= end && float(p.x0) <= box.min.x && float(p.y0) <= box.min.y &&
                       box.max.x <= float(p.x1) && box.max.y <= float(p.y1);
        }
    }
}

// Writes the nearest depth wherever an opaque quad will lie, so that what is drawn afterwards with
// the depth test fails there and costs no shading. With drawEarly, the runs that lie over nothing
// recorded before them get their colour now as well, and draw() leaves them out.
void QuadBatch::markCovered(bool drawEarly) {
    findUnseen();
    const bool any = std::any_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.opaque && !r.unseen; });
    if (!any) return;
    upload();
    // The near end of the depth range for every corner: the pixel projection with its near
    // plane at z = 0.
    const Mat4 nearest = glm::ortho(0.0f, float(width_), 0.0f, float(height_), 0.0f, 1.0f);
    glUseProgram(programs_.plain.id);
    programs_.plain.projection.set(nearest);
    glViewport(0, 0, width_, height_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Depth is written only while the depth test is enabled, so the test stays on and is made to
    // pass everywhere.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glBindVertexArray(vao_);
    // A rectangle drawn here in its colour is not drawn again: on the software rasteriser each
    // pixel a draw covers costs nearly as much as marking it.
    drawnEarly_ = drawEarly;
    // These runs leave depth only. Early ones are kept out of this loop because the next writes
    // their depth and colour in one go.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (const Run& r : runs_)
        if (r.opaque && !r.unseen && !(drawEarly && r.early)) glDrawArrays(GL_TRIANGLES, r.first, r.count);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (drawEarly)
        for (const Run& r : runs_)
            if (r.early && !r.unseen) glDrawArrays(GL_TRIANGLES, r.first, r.count);
    // Leaves depth testing and depth writes on and blending off for whatever is drawn next.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

// Splits the area into rectangles that do not overlap and leave out what opaque quads hide. The
// result is empty for an empty or wholly hidden area, and the reference is good only until the
// next call. For 0,0 to 100,100 with 20,0 to 100,50 hidden, the rows are 0 to 50 and 50 to 100,
// giving the parts 0,0 to 20,50 and 0,50 to 100,100.
const std::vector<QuadBatch::Pixels>& QuadBatch::uncovered(const Pixels& area, std::size_t most) {
    parts_.clear();
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return parts_;
    // Only rectangles of at least 1/64 of the area, the eight largest: each part left is a draw.
    constexpr std::size_t kLargest = 8;
    covering_.clear();
    for (const Pixels& r : hidden_) {
        const Pixels in{std::max(r.x0, area.x0), std::max(r.y0, area.y0), std::min(r.x1, area.x1), std::min(r.y1, area.y1)};
        if (in.x1 > in.x0 && in.y1 > in.y0 && in.area() * 64 >= area.area()) covering_.push_back(in);
    }
    const auto larger = [](const Pixels& a, const Pixels& b) { return a.area() > b.area(); };
    if (covering_.size() > kLargest) {
        std::partial_sort(covering_.begin(), covering_.begin() + kLargest, covering_.end(), larger);
        covering_.resize(kLargest);
    }
    // Every top and bottom edge becomes a row boundary, so within a row a rectangle either spans
    // the full height or is absent. Removing duplicates avoids rows of no height.
    rows_.clear();
    rows_.push_back(area.y0);
    rows_.push_back(area.y1);
    for (const Pixels& r : covering_) rows_.push_back(r.y0), rows_.push_back(r.y1);
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
    // Row by row: the spans no rectangle crosses the whole row in, each grown up from the row
    // below when it has the same ends there.
    for (std::size_t i = 0; i + 1 < rows_.size(); ++i) {
        const int bottom = rows_[i], top = rows_[i + 1];
        across_.clear();
        for (const Pixels& r : covering_)
            if (r.y0 <= bottom && r.y1 >= top) across_.push_back(r);
        std::sort(across_.begin(), across_.end(), [](const Pixels& a, const Pixels& b) { return a.x0 < b.x0; });
        // x is how far the row is covered or dealt with from the left.
        int x = area.x0;
        const auto open = [&](int from, int to) {
            if (to <= from) return;
            const auto below = std::find_if(parts_.begin(), parts_.end(),
                                             [&](const Pixels& p) { return p.x0 == from && p.x1 == to && p.y1 == bottom; });
            if (below != parts_.end()) below->y1 = top;
            else parts_.push_back({from, bottom, to, top});
        };
        // Overlapping rectangles make open() see an empty span and return. The max matters for
        // nested ones: after 10 to 60, one from 20 to 40 must leave x at 60.
        for (const Pixels& r : across_) {
            open(x, r.x0);
            x = std::max(x, r.x1);
        }
        open(x, area.x1);
    }
    // Too many parts fall back to the whole area, which draws hidden pixels but is still correct.
    if (parts_.size() > most) parts_.assign(1, area);
    return parts_;
}

void QuadBatch::draw() {
    if (!runs_.empty()) {
        upload();
        findUnseen();
        const Mat4 projection = glm::ortho(0.0f, float(width_), 0.0f, float(height_), -1.0f, 1.0f);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // Alpha has its own factors so that it adds up as coverage: 0.5 over 0.5 gives 0.75. The
        // colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao_);
        glActiveTexture(GL_TEXTURE0);
        const FlatProgram* current = nullptr;
        GLuint bound = 0;
        // Neither 0 nor 1, so the first run drawn sets the blend state whatever was left before.
        int blending = -1;
        for (const Run& r : runs_) {
            if ((drawnEarly_ && r.early) || r.unseen) continue;
            FlatProgram* program = r.look == Look::Plain      ? &programs_.plain
                                         : r.look == Look::Outlined ? &programs_.outlined
                                         : r.look == Look::Rounded  ? &programs_.rounded
                                                                    : &programs_.pictured;
            if (program != current) {
                glUseProgram(program->id);
                program->projection.set(projection);
                current = program;
            }
            // Plain and rounded runs bind no texture, so the last one bound stays known across
            // them.
            if (r.look != Look::Plain && r.look != Look::Rounded) {
                if (r.texture != bound) glBindTexture(GL_TEXTURE_2D, r.texture), bound = r.texture;
            }
            // Pictures and coverage share one program, so the switch is set for each run, not only
            // when the program changes.
            if (program == &programs_.pictured) program->coverageOnly.set(r.look == Look::Coverage ? 1.0f : 0.0f);
            // A full-alpha rectangle of plain colour replaces what is beneath exactly as blending would.
            if (int(!r.opaque) != blending) {
                if (r.opaque) glDisable(GL_BLEND);
                else glEnable(GL_BLEND);
                blending = int(!r.opaque);
            }
            glDrawArrays(GL_TRIANGLES, r.first, r.count);
        }
        glBindVertexArray(0);
    }
    glEnable(GL_BLEND);
    // Also forgets which runs were drawn early, so the next batch starts afresh at the same size.
    begin(width_, height_);
}

// Every quad passes through here. Corners go round the quad, since 0 and 2 are the diagonal both
// triangles share. What e means depends on the look: the outline's colour for outlined text, the
// radius in its first component for a rounded rim.
void QuadBatch::put(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, Color c, Color e, GLuint texture,
                    Look look) {
    // Only plain colour counts as opaque, because a texture or a rim may let what is beneath show
    // through even at full alpha.
    const bool opaque = look == Look::Plain && c.a >= 1;
    Box box{glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3])), glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]))};
    // Drawn before everything recorded earlier, it must lie over none of it (touching is fine).
    const bool early = opaque && std::none_of(boxes_.begin(), boxes_.end(), [&](const Box& b) {
        return b.min.x < box.max.x && box.min.x < b.max.x && b.min.y < box.max.y && box.min.y < b.max.y;
    });
    boxes_.push_back(box);
    // An upright rectangle hides the pixels whose centres lie inside it; only whole pixels are
    // counted, so one a fraction in from an edge is left to what lies beneath.
    const bool upright = p[0].x == p[3].x && p[1].x == p[2].x && p[0].y == p[1].y && p[2].y == p[3].y;
    if (opaque && upright) {
        // Rounding goes inwards: a box from 10.3 to 20.8 hides pixels 11 up to 20, the end left
        // out. A box too thin to hold a whole pixel hides nothing.
        const Pixels whole{int(std::ceil(box.min.x)), int(std::ceil(box.min.y)), int(std::floor(box.max.x)),
                           int(std::floor(box.max.y))};
        if (whole.x1 > whole.x0 && whole.y1 > whole.y0) hidden_.push_back(whole), hiddenBy_.push_back(boxes_.size() - 1);
    }
    // Only the latest run can be extended. Joining an older one with the same state would change
    // the drawing order.
    const Run* last = runs_.empty() ? nullptr : &runs_.back();
    if (!last || last->texture != texture || last->look != look || last->opaque != opaque || last->early != early)
        runs_.push_back({GLint(vertices_.size()), 0, texture, look, opaque, early, false});
    auto corner = [&](int i) {
        vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, {e.r, e.g, e.b, e.a}});
    };
    corner(0), corner(1), corner(2), corner(0), corner(2), corner(3);
    runs_.back().count += 6;
}

void QuadBatch::quad(const std::array<Vec2, 4>& p, const std::array<Vec2, 4>& uv, Color c, GLuint texture,
                     bool coverage) {
    // A fully transparent quad is dropped before it can split a run. No texture means the white
    // one, which selects the plain look and so lets the quad be opaque.
    if (c.a <= 0) return;
    if (!texture) texture = white_;
    const Look look = coverage ? Look::Coverage : texture == white_ ? Look::Plain : Look::Picture;
    put(p, uv, c, {0, 0, 0, 0}, texture, look);
}

void QuadBatch::outlinedText(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, GLuint texture, Color text, Color outline) {
    // Either colour alone is enough to show, so transparent text with a visible outline is still
    // drawn.
    if (text.a <= 0 && outline.a <= 0) return;
    put({min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)},
        {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)}, text, outline, texture, Look::Outlined);
}

void QuadBatch::rect(Vec2 min, Vec2 max, Color c, GLuint texture, Vec2 uvMin, Vec2 uvMax, bool coverage) {
    quad({min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)},
         {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)}, c, texture, coverage);
}

void QuadBatch::roundedRect(Vec2 min, Vec2 max, float radius, Color c) {
    if (c.a <= 0) return;
    const Vec2 size = max - min;
    // The radius is held to half the shorter side, so 40 by 20 with radius 15 gets 10. Then y1
    // equals y2, and the pieces between them have no height and are skipped.
    const float r = std::max(0.0f, std::min({radius, size.x / 2, size.y / 2}));
    if (r < 0.5f) return rect(min, max, c);
    // The rim is worked out per pixel, so only the corners and a one-pixel band along each side
    // are blended; the rest is plain colour (opaque when the colour is, and so hidden from the
    // world beneath like any opaque rectangle).
    const float band = std::min(r, 1.0f);
    const float x0 = min.x, x1 = min.x + r, x2 = max.x - r, x3 = max.x;
    const float y0 = min.y, y1 = min.y + r, y2 = max.y - r, y3 = max.y;
    auto plain = [&](Vec2 a, Vec2 b) {
        if (b.x > a.x && b.y > a.y) rect(a, b, c);
    };
    // For 0,0 to 100,40 with radius 8 the plain pieces are 8,1 to 92,39, then 1,8 to 8,32 and 92,8
    // to 99,32. Pieces meet without overlapping; otherwise a translucent colour would blend twice
    // and show seams.
    plain({x1, y0 + band}, {x2, y3 - band});
    plain({x0 + band, y1}, {x1, y2});
    plain({x2, y1}, {x3 - band, y2});
    // `across` keeps the offset's parts that cross the rim: both at a corner, one along a side.
    auto rim = [&](Vec2 a, Vec2 b, Vec2 centre, Vec2 across) {
        if (b.x <= a.x || b.y <= a.y) return;
        const std::array<Vec2, 4> p{a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
        std::array<Vec2, 4> offset;
        for (std::size_t i = 0; i < 4; ++i) offset[i] = (p[i] - centre) * across;
        // The offset from the corner's centre travels in the texture coordinates and is
        // interpolated across the quad.
        put(p, offset, c, {r, 0, 0, 0}, white_, Look::Rounded);
    };
    rim({x0, y0}, {x1, y1}, {x1, y1}, {1, 1});
    rim({x2, y0}, {x3, y1}, {x2, y1}, {1, 1});
    rim({x2, y2}, {x3, y3}, {x2, y2}, {1, 1});
    rim({x0, y2}, {x1, y3}, {x1, y2}, {1, 1});
    // Along a side only the distance across it may count. On the left edge of that example, the
    // point 0,20 is -8,12 from the centre 8,8, about 14.4 away. Dropping the 12 leaves 8, exactly
    // the radius.
    rim({x1, y0}, {x2, y0 + band}, {x1, y1}, {0, 1});
    rim({x1, y3 - band}, {x2, y3}, {x1, y2}, {0, 1});
    rim({x0, y1}, {x0 + band, y2}, {x1, y1}, {1, 0});
    rim({x3 - band, y1}, {x3, y2}, {x2, y1}, {1, 0});
}

void QuadBatch::line(Vec2 a, Vec2 b, float thickness, Color c) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // A line of no length has no direction, and dividing by len would give NaN corners.
    if (len <= 0) return;
    // n is half the thickness at right angles to the line: from 0,0 to 10,0 with thickness 4 it is
    // 0,2, giving corners from 0,-2 to 10,2. The ends are flush with a and b. By its corner order
    // a horizontal opaque line can hide pixels in put(), while a vertical one is not taken as
    // upright.
    const Vec2 n = Vec2(-d.y, d.x) / len * (thickness / 2);
    quad({a - n, b - n, b + n, a + n}, {Vec2(0), Vec2(0), Vec2(0), Vec2(0)}, c, white_);
}

}  // namespace vt::gl
