#include "platform/render/gl/world_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/renderer.h"

namespace vt::gl {

int WorldPass::compareLooks(const Look& a, const Look& b) {
    return std::memcmp(&a, &b, sizeof(Look));  // NOLINT(bugprone-suspicious-memory-comparison): no padding
}
namespace {

// Added to a backdrop's distance so it sorts after all the scenery in front of it.
constexpr float kBackdropLast = 1e9f;
// How many of the nearest opaque draws go to the rasteriser ahead of the rest.
constexpr std::size_t kEarlyHandOff = 16;
// The most slices the depth range is cut into for cameras that clear only depth (see draw).
constexpr int kMaxDepthSlices = 8;
// Frames a merged buffer may go unused before it is freed.
constexpr uint64_t kIdleFrames = 600;
constexpr std::size_t kMostMerged = 64;

// The distance from a point to the nearest point of a box.
float distanceTo(const Aabb& box, Vec3 p) { return glm::length(glm::max(glm::max(box.min - p, p - box.max), Vec3(0))); }

// ES has only the float form, a desktop 3.3 context only the double one.
void depthRange(bool desktop, float nearest, float farthest) {
    if (desktop)
        glDepthRange(nearest, farthest);
    else
        glDepthRangef(nearest, farthest);
}

}  // namespace

PixelArea cameraArea(const Camera& c, const PixelArea& game) {
    const ScreenRect v = c.viewport;
    const float x0 = std::clamp(v.x, 0.0f, 1.0f), y0 = std::clamp(v.y, 0.0f, 1.0f);
    const float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f), y1 = std::clamp(v.y + v.height, 0.0f, 1.0f);
    const int left = game.x + int(std::lround(x0 * float(game.width)));
    const int bottom = game.y + int(std::lround(y0 * float(game.height)));
    return {left, bottom, game.x + int(std::lround(x1 * float(game.width))) - left,
            game.y + int(std::lround(y1 * float(game.height))) - bottom};
}

const Camera* WorldPass::fillsGameArea(const FrameView& frame, const PixelArea& game, Color& colour) {
    if (frame.cameras.empty()) return nullptr;
    const Camera& c = *frame.cameras.front();
    if (c.clear != CameraClear::Sky && c.clear != CameraClear::Background) return nullptr;
    const PixelArea a = cameraArea(c, game);
    if (a.x != game.x || a.y != game.y || a.width != game.width || a.height != game.height) return nullptr;
    const Environment env = frame.environment ? *frame.environment : Environment{};
    colour = c.clear == CameraClear::Sky ? env.sky : c.background;
    return &c;
}

bool WorldPass::beginFrame(const FrameView& frame, int drawableWidth, int drawableHeight) {
    // A later camera that clears only depth (an interface camera over the world) takes the next
    // nearer slice of the depth range instead of clearing: everything it draws is then nearer than
    // all before it, as after a clear, and the software rasteriser is spared a whole-screen depth
    // clear (about half a millisecond at 540 x 960). Too many such cameras for the depth's
    // precision, and each clears as before.
    int later = 0;
    for (std::size_t i = 1; i < frame.cameras.size(); ++i)
        if (frame.cameras[i]->clear == CameraClear::DepthOnly) ++later;
    depthSlices_ = later < kMaxDepthSlices ? later + 1 : 1;
    bool clear = true;
    if (keepDepth_) {
        // Frames go on into nearer slices of one range cut as finely as the most cameras need,
        // so what a frame draws is nearer than all the depth earlier frames left. A new drawable
        // holds no depth worth keeping.
        clear = unusedSlices_ < depthSlices_ || drawableWidth != width_ || drawableHeight != height_;
        if (clear) unusedSlices_ = kMaxDepthSlices;
        firstSlice_ = kMaxDepthSlices - unusedSlices_;
        unusedSlices_ -= depthSlices_;
        sliceWidth_ = 1.0f / float(kMaxDepthSlices);
    } else {
        firstSlice_ = 0;
        sliceWidth_ = 1.0f / float(depthSlices_);
    }
    width_ = drawableWidth;
    height_ = drawableHeight;
    return clear;
}

void WorldPass::draw(const FrameView& frame, const PixelArea& drawable, const PixelArea& game, const Camera* cleared,
                     QuadBatch* interface) {
    drawable_ = drawable;
    const Environment env = frame.environment ? *frame.environment : Environment{};
    Vec3 lightDirection{0, -1, 0}, lightColour{0};
    if (!frame.lights.empty()) {
        const Light& l = *frame.lights.front();
        lightDirection = glm::normalize(l.direction());
        lightColour = Vec3(l.colour.r, l.colour.g, l.colour.b) * l.intensity;
    }
    ambient_ = Vec3(env.ambient.r, env.ambient.g, env.ambient.b);
    lightDirection_ = lightDirection;
    lightColour_ = lightColour;
    fogColour_ = glm::vec4(env.fogColour.r, env.fogColour.g, env.fogColour.b, 1);
    current_ = nullptr;
    frontFace_ = 0;
    vertexArray_ = 0;
    fogStart_ = env.fogStart;
    bound_[0] = bound_[1] = 0;
    slice_ = firstSlice_;
    // The interface is marked after the first camera's clear only. The marks lie at the nearest
    // depth of this frame's range, so they hold for the cameras drawn into later slices too.
    for (const Camera* c : frame.cameras) {
        merging_ = c == frame.cameras.front();
        drawCamera(frame, *c, game, c == cleared, merging_ ? interface : nullptr);
    }
    merging_ = false;
    // Merged buffers of looks no longer drawn go after a while.
    ++frames_;
    std::erase_if(merged_, [&](Merged& m) {
        if (frames_ - m.lastUsed < kIdleFrames) return false;
        freeMesh(m.gpu);
        return true;
    });
    depthRange(desktopGl_, 0, 1);
    glDisable(GL_SCISSOR_TEST);
}

bool WorldPass::takesDepthSlice(const Camera& camera, const FrameView& frame) const {
    return camera.clear == CameraClear::DepthOnly && depthSlices_ > 1 && &camera != frame.cameras.front();
}

void WorldPass::drawCamera(const FrameView& frame, const Camera& camera, const PixelArea& game, bool cleared,
                           QuadBatch* interface) {
    const PixelArea area = cameraArea(camera, game);
    if (area.width <= 0 || area.height <= 0) return;
    glViewport(area.x, area.y, area.width, area.height);
    clipTo(area, drawable_);
    const Environment env = frame.environment ? *frame.environment : Environment{};
    glDepthMask(GL_TRUE);
    switch (cleared ? CameraClear::Nothing : camera.clear) {
        case CameraClear::Sky:
        case CameraClear::Background: {
            const Color c = camera.clear == CameraClear::Sky ? env.sky : camera.background;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            if (takesDepthSlice(camera, frame)) {
                ++slice_;
                break;
            }
            // Nothing outside the game area is ever depth-tested, so a camera covering it clears
            // the whole depth buffer: the software rasteriser does a whole clear per tile, but
            // turns a scissored one into a full-screen draw.
            if (area == game) glDisable(GL_SCISSOR_TEST);
            glClear(GL_DEPTH_BUFFER_BIT);
            clipTo(area, drawable_);
            break;
        case CameraClear::Nothing: break;
    }
    // After the clears (the caller's, or this camera's own).
    if (interface) {
        const float nearest = 1 - float(firstSlice_ + depthSlices_) * sliceWidth_;
        depthRange(desktopGl_, nearest, nearest);
        // Its rectangles may be drawn there once and for all only if no later camera clears.
        bool laterCameraClears = false;
        for (std::size_t i = 1; i < frame.cameras.size(); ++i) {
            const Camera& later = *frame.cameras[i];
            laterCameraClears = laterCameraClears || (later.clear != CameraClear::Nothing && !takesDepthSlice(later, frame));
        }
        interface->markCovered(!laterCameraClears);
        // Handed over at once: the rasteriser's threads wake on these few pixels while the world
        // is still being sorted, and are running when its nearest draws arrive.
        glFlush();
        glViewport(area.x, area.y, area.width, area.height);
    }
    depthRange(desktopGl_, 1 - float(slice_ + 1) * sliceWidth_, 1 - float(slice_) * sliceWidth_);
    const Mat4 view = camera.viewMatrix();
    const Mat4 viewProjection = camera.projectionMatrix(float(area.width) / float(area.height)) * view;
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.object().position();
    view_ = view;
    viewProjection_ = viewProjection;
    current_ = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    later_.clear();
    opaque_.clear();
    for (const Renderer* r : frame.renderers) {
        // A mesh with no faces only gives its object bounds (where it counts as seen).
        if (!r->mesh() || r->mesh()->indices.empty() || !frustum.intersects(r->worldBounds())) continue;
        // "At the fog's end" with a little slack: a backdrop placed exactly there must not
        // flicker between its own colour and the fog's.
        const float distance = distanceTo(r->worldBounds(), eye);
        const bool backdrop = env.fog && distance >= env.fogEnd * 0.99f;
        const auto& m = r->materials();
        const std::shared_ptr<const Mesh>* mesh = &r->meshAt(distance);
        if (!m.empty() && m.front() && m.front()->colour.a < 1) later_.push_back({r, mesh, distance, backdrop});
        else opaque_.push_back({r, mesh, backdrop ? distance + kBackdropLast : distance, backdrop});
    }
    // Nearest first, backdrops last, so hidden pixels fail the depth test before they are shaded
    // and the sky fills only what is left. Ties keep the scene's order: a mark lying on a surface
    // is never nearer than the surface holding it, so it still draws over it.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Draw& a, const Draw& b) { return a.distance < b.distance; });
    // Copies of one mesh in one look are drawn together, where the nearest of them falls in that
    // order (see group()).
    group(opaque_, env.fogEnd, env.fog, true);
    std::size_t drawn = 0;
    bool handedOff = false;
    for (const Group& g : groups_) {
        drawGroup(g);
        drawn += g.end - g.begin;
        // The nearest draws cover most of the screen: handing them over now lets the rasteriser
        // fill them while the far scenery is still being submitted.
        if (!handedOff && drawn >= kEarlyHandOff && opaque_.size() > 2 * kEarlyHandOff) {
            glFlush();
            handedOff = true;
        }
    }
    // A scene that covers the view never shows the fill, and on the software rasteriser its depth
    // test over every pixel costs about as much as a clear.
    if (cleared && fillsBehind(&camera) && !camera.backdropCoversView)
        fillBehind(camera.clear == CameraClear::Sky ? env.sky : camera.background, viewProjection);
    if (!later_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // See-through copies keep the scene's order: only neighbours in one look share a draw.
        group(later_, env.fogEnd, env.fog, false);
        for (const Group& g : groups_) drawGroup(g);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    vertexArray_ = 0;
}

// The camera's clear colour, drawn where nothing else was this frame: whatever earlier frames left
// in the depth buffer lies at or beyond the far end of this frame's range, and what this frame
// drew lies nearer. On the software rasteriser this is cheaper than clearing the colour first: a
// clear passes over every tile while the nearest draws are filled, and this only tests depth,
// mostly in tiles the sky and the far scenery just brought in.
void WorldPass::fillBehind(Color colour, const Mat4& viewProjection) {
    if (!wholeView_) {
        auto m = std::make_shared<Mesh>();
        m->name = "whole view";
        m->positions = {{-1, -1, 1}, {3, -1, 1}, {-1, 3, 1}};
        m->normals.assign(3, {0, 0, 1});
        m->uvs.assign(3, {0, 0});
        m->colours.assign(3, {1, 1, 1, 1});
        m->indices = {0, 1, 2};
        m->recalculateBounds();
        wholeView_ = std::move(m);
    }
    const uint64_t meshUploads = cache_.meshUploads();
    const GpuMesh& g = cache_.mesh(wholeView_);
    if (cache_.meshUploads() != meshUploads) vertexArray_ = 0;
    WorldProgram& p = programs_[0];
    use(p);
    p.colour.set(glm::vec4(colour.r, colour.g, colour.b, 1));
    p.lit.set(0.0f);
    p.fogRange.set(Vec3(0, 1, 0));
    // A range of one value puts the triangle exactly at the far end, whatever the rounding.
    const float farthest = 1 - float(slice_) * sliceWidth_;
    depthRange(desktopGl_, farthest, farthest);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Placed through the camera's own matrices (so that no uniform of theirs changes): its copy's
    // model matrix undoes them, and its normal, never lit, is left as it is.
    MeshCopy whole{};
    const Mat4 undo = glm::inverse(viewProjection);
    std::copy_n(glm::value_ptr(undo), 16, whole.model);
    whole.normal[0] = whole.normal[4] = whole.normal[8] = 1;
    copies_.clear();
    copies_.push_back(whole);
    drawCopies(g);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    depthRange(desktopGl_, 1 - float(slice_ + 1) * sliceWidth_, farthest);
}

void WorldPass::use(WorldProgram& p) {
    if (current_ == &p) return;
    glUseProgram(p.id);
    current_ = &p;
    // What the frame and the camera share, sent only where it changed since the program last ran.
    p.ambient.set(ambient_);
    p.lightDirection.set(lightDirection_);
    p.lightColour.set(lightColour_);
    p.fogColour.set(fogColour_);
    p.view.set(view_);
    p.viewProjection.set(viewProjection_);
}

void WorldPass::bindVertexArray(GLuint vao) {
    if (vao == vertexArray_) return;
    glBindVertexArray(vao);
    vertexArray_ = vao;
}

MeshCopy WorldPass::copyOf(const Mat4& model) {
    MeshCopy c;
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
    std::copy_n(glm::value_ptr(model), 16, c.model);
    std::copy_n(glm::value_ptr(normal), 9, c.normal);
    return c;
}

void WorldPass::drawCopies(const GpuMesh& g) {
    bindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.copies);
    // New storage each time: a draw still reading the last copies is never waited for.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(copies_.size() * sizeof(MeshCopy)), copies_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, g.vertexCount, GLsizei(copies_.size()));
}

WorldPass::Look WorldPass::lookOf(const Draw& d, float fogEnd, bool fogOn) {
    const Renderer& r = *d.renderer;
    const auto& materials = r.materials();
    static const Material kPlain("plain");
    const Material& m = !materials.empty() && materials.front() ? *materials.front() : kPlain;
    const TextureSlot* main = nullptr;
    const TextureSlot* second = nullptr;
    for (const TextureSlot& s : m.slots()) {
        if (s.property == kMainTextureProperty) main = &s;
        else if (!second && s.texture) second = &s;
    }
    Look look{};
    look.mesh = d.mesh->get();
    look.textures[0] = cache_.texture(main ? main->texture : nullptr);
    look.textures[1] = second ? cache_.texture(second->texture) : cache_.white();
    // A material without pictures reads none; only one with a second picture pays for two.
    look.program = second ? 2 : look.textures[0] != cache_.white() ? 1 : 0;
    auto uv = [](float* out, const TextureSlot* slot) {
        const Vec2 o = slot ? slot->offset : Vec2(0), s = slot ? slot->scale : Vec2(1);
        out[0] = o.x, out[1] = o.y, out[2] = s.x, out[3] = s.y;
    };
    // Placement of a picture the program does not read is left out, so it splits no draws.
    uv(look.mainUv, look.program > 0 ? main : nullptr);
    uv(look.secondUv, second);
    look.secondWeight = second ? 0.5f : 0.0f;
    look.lit = d.backdrop || !m.lit ? 0.0f : 1.0f;
    look.colour[0] = m.colour.r, look.colour[1] = m.colour.g, look.colour[2] = m.colour.b, look.colour[3] = m.colour.a;
    look.fog[0] = fogStart_, look.fog[1] = fogEnd, look.fog[2] = fogOn && !d.backdrop ? 1.0f : 0.0f;
    // A mirrored object turns its triangles' winding around.
    look.frontFace = glm::determinant(glm::mat3(r.object().localToWorld())) < 0 ? GL_CCW : GL_CW;
    return look;
}

void WorldPass::group(const std::vector<Draw>& draws, float fogEnd, bool fogOn, bool anyOrder) {
    const uint64_t uploads = cache_.uploads(), meshUploads = cache_.meshUploads();
    looks_.clear();
    order_.clear();
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (cache_.mesh(*draws[i].mesh).vertexCount == 0) continue;
        looks_.push_back(lookOf(draws[i], fogEnd, fogOn));
        order_.push_back({&draws[i], looks_.size() - 1});
    }
    // An upload binds its texture (or vertex array) in passing.
    if (cache_.uploads() != uploads) bound_[0] = bound_[1] = 0;
    if (cache_.meshUploads() != meshUploads) vertexArray_ = 0;
    const auto same = [&](const Entry& a, const Entry& b) {
        return compareLooks(looks_[a.look], looks_[b.look]) == 0;
    };
    // Opaque copies may be drawn in any order (the depth test sorts them out) so each look is
    // gathered where its first copy falls; as a mark lies on the surface holding it and is no
    // nearer, it still comes after that surface. See-through ones keep their order.
    if (anyOrder)
        std::sort(order_.begin(), order_.end(), [&](const Entry& a, const Entry& b) {
            const int c = compareLooks(looks_[a.look], looks_[b.look]);
            return c != 0 ? c < 0 : a.look < b.look;
        });
    groups_.clear();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (groups_.empty() || !same(order_[groups_.back().begin], order_[i]))
            groups_.push_back({i, i, order_[i].look});
        groups_.back().end = i + 1;
    }
    if (anyOrder && merging_) merge();
    if (anyOrder)
        std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.first < b.first; });
}

WorldPass::~WorldPass() {
    for (Merged& m : merged_) freeMesh(m.gpu);
}

bool WorldPass::stillBefore(const Seen& s) const {
    auto it = std::lower_bound(seenBefore_.begin(), seenBefore_.end(), s.member.renderer,
                               [](const Seen& a, const Renderer* r) { return a.member.renderer < r; });
    return it != seenBefore_.end() && it->member == s.member && compareLooks(it->look, s.look) == 0;
}

void WorldPass::merge() {
    // Singles: looks drawn once, by objects that have not moved since the last frame.
    seen_.clear();
    singles_.clear();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const Group& g = groups_[i];
        if (g.end - g.begin != 1) continue;
        const Draw& d = *order_[g.begin].draw;
        // A look that changes from frame to frame (a scrolling picture) is not still either.
        seen_.push_back({{d.renderer, d.mesh->get(), d.renderer->object().worldVersion()}, looks_[order_[g.begin].look]});
        if (stillBefore(seen_.back())) singles_.push_back(i);
    }
    std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) { return a.member.renderer < b.member.renderer; });
    std::swap(seen_, seenBefore_);
    if (singles_.size() < 2) return;
    // Alike but for the mesh and the winding.
    const auto materialLook = [&](std::size_t group) {
        Look l = looks_[order_[groups_[group].begin].look];
        l.mesh = nullptr;
        l.frontFace = GL_CW;
        return l;
    };
    std::sort(singles_.begin(), singles_.end(), [&](std::size_t a, std::size_t b) {
        const Look la = materialLook(a), lb = materialLook(b);
        const int c = compareLooks(la, lb);
        return c != 0 ? c < 0 : groups_[a].first < groups_[b].first;
    });
    bool anyMerged = false;
    for (std::size_t i = 0; i < singles_.size();) {
        const Look look = materialLook(singles_[i]);
        std::size_t j = i + 1;
        while (j < singles_.size()) {
            const Look next = materialLook(singles_[j]);
            if (compareLooks(look, next) != 0) break;
            ++j;
        }
        if (j - i >= 2) {
            members_.clear();
            for (std::size_t k = i; k < j; ++k) {
                const Draw& d = *order_[groups_[singles_[k]].begin].draw;
                members_.push_back({d.renderer, d.mesh->get(), d.renderer->object().worldVersion()});
            }
            auto it = std::find_if(merged_.begin(), merged_.end(),
                                   [&](const Merged& m) { return compareLooks(m.look, look) == 0; });
            if (it == merged_.end()) {
                // Looks come and go with the scenery; a few dozen at once is plenty.
                if (merged_.size() >= kMostMerged) {
                    i = j;
                    continue;
                }
                merged_.push_back({look, {}, {}, 0});
                it = merged_.end() - 1;
            }
            if (it->members != members_) {
                flat_.clear();
                for (std::size_t k = i; k < j; ++k) {
                    const Draw& d = *order_[groups_[singles_[k]].begin].draw;
                    appendFlat(**d.mesh, flat_, &d.renderer->object().localToWorld());
                }
                fillMesh(it->gpu, flat_);
                vertexArray_ = 0;
                it->members = members_;
            }
            it->lastUsed = frames_;
            // The first of them takes the merged draw; the rest are dropped below.
            Group& lead = groups_[singles_[i]];
            lead.merged = int(it - merged_.begin());
            for (std::size_t k = i + 1; k < j; ++k) {
                Group& g = groups_[singles_[k]];
                lead.first = std::min(lead.first, g.first);
                g.end = g.begin;  // empty: dropped
            }
            anyMerged = true;
        }
        i = j;
    }
    if (anyMerged) std::erase_if(groups_, [](const Group& g) { return g.end == g.begin; });
}

void WorldPass::drawGroup(const Group& group) {
    const Look& look = group.merged >= 0 ? merged_[std::size_t(group.merged)].look : looks_[order_[group.begin].look];
    WorldProgram& program = programs_[look.program];
    if (!program.buildIfWaiting()) return;
    use(program);
    if (look.textures[0] != bound_[0]) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, look.textures[0]);
        bound_[0] = look.textures[0];
    }
    if (look.textures[1] != bound_[1]) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, look.textures[1]);
        bound_[1] = look.textures[1];
    }
    program.mainUv.set(glm::make_vec4(look.mainUv));
    program.secondUv.set(glm::make_vec4(look.secondUv));
    program.secondWeight.set(look.secondWeight);
    program.lit.set(look.lit);
    program.colour.set(glm::make_vec4(look.colour));
    program.fogRange.set(glm::make_vec3(look.fog));
    if (look.frontFace != frontFace_) {
        glFrontFace(look.frontFace);
        frontFace_ = look.frontFace;
    }
    copies_.clear();
    if (group.merged >= 0) {
        copies_.push_back(copyOf(Mat4(1)));
        drawCopies(merged_[std::size_t(group.merged)].gpu);
        return;
    }
    for (std::size_t i = group.begin; i < group.end; ++i) copies_.push_back(copyOf(order_[i].draw->renderer->object().localToWorld()));
    drawCopies(cache_.mesh(*order_[group.begin].draw->mesh));
}

}  // namespace vt::gl
