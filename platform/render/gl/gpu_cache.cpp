/*
 * Turns meshes and pictures in memory into GL vertex arrays and textures the first time they are
 * asked for, then hands out the stored copy. Each lookup stamps its entry with the current frame
 * number; endFrame() advances that number and at intervals sweeps out entries that are both idle
 * and held by nobody else. Textures also carry a revision, and a changed one is uploaded again
 * under the same GL name. The free functions do the actual GL work and leave bindings changed, so
 * callers that track GL state have to allow for that. A context must be current throughout,
 * including in the destructor.
 */
#include "platform/render/gl/gpu_cache.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/log.h"
#include "platform/render/gl/gl_program.h"
#include "platform/services/png_image.h"
#include "platform/ui/sprite_atlas.h"

namespace vt::gl {
namespace {

// Frames a copy may sit unused (with no other holder of its source) before it is freed.
constexpr uint64_t kIdleFrames = 600;

}  // namespace

// Writes three fresh vertices per triangle, because corners that share a position still need
// different face normals. Existing contents of `out` stay, so several meshes can be gathered into
// one list. Indices are not checked here: they must lie within positions, and uvs and colours must
// be empty or reach as far as the indices do. upload() validates its mesh before coming here.
void appendFlat(const Mesh& m, std::vector<FlatVertex>& out, const Mat4* model) {
    // The inverse transpose keeps normals perpendicular under uneven scaling. Scaling x by 2 turns
    // the edge (1, -1, 0) into (2, -1, 0) and the normal direction (1, 1, 0) into (0.5, 1, 0),
    // whose dot product is still 0. The matrix must be invertible, and the resulting normal is not
    // brought back to unit length.
    const glm::mat3 normalMatrix = model ? glm::inverseTranspose(glm::mat3(*model)) : glm::mat3(1);
    // A mirroring matrix turns the winding around; corners are taken the other way to keep it.
    const bool mirrored = model && glm::determinant(glm::mat3(*model)) < 0;
    // Testing t + 2 skips an incomplete last triangle (7 indices give triangles at 0 and 3) and
    // avoids the unsigned wrap that size() - 2 would have on an empty list.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The cross product's length is twice the triangle's area. A triangle collapsed to a line
        // or point would divide by zero, so it gets an upward normal instead.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        if (model) n = normalMatrix * n;
        for (int k = 0; k < 3; ++k) {
            // When mirrored, k = 0, 1, 2 reads corners 0, 2, 1: the first stays and the other two
            // swap. The normal was computed from the unswapped order and needs no sign change,
            // since the inverse transpose already points it to the side the swapped corners face.
            const uint32_t i = m.indices[t + std::size_t(mirrored ? (3 - k) % 3 : k)];
            Vec3 p = m.positions[i];
            if (model) p = Vec3(*model * Vec4(p, 1));
            const Vec2 uv = m.uvs.empty() ? Vec2(0) : m.uvs[i];
            const Color col = m.colours.empty() ? Color{} : m.colours[i];
            out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {col.r, col.g, col.b, col.a}});
        }
    }
}

// The vertex array refers to the buffer by name, so giving that buffer new storage is enough and
// the attribute layout need not be set again. The count must change along with the data, or a draw
// would read past the new end.
void fillMesh(GpuMesh& g, const std::vector<FlatVertex>& vertices) {
    if (!g.vao) {
        g = makeMesh({});
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(FlatVertex)), vertices.data(), GL_STATIC_DRAW);
    g.vertexCount = GLsizei(vertices.size());
}

// A zero vao marks a mesh that holds nothing. Clearing the struct makes a second call harmless and
// lets fillMesh() build it anew, but other copies of the struct would still hold the deleted
// names.
void freeMesh(GpuMesh& g) {
    if (!g.vao) return;
    glDeleteBuffers(1, &g.buffer);
    glDeleteBuffers(1, &g.copies);
    glDeleteVertexArrays(1, &g.vao);
    g = {};
}

// Each glVertexAttribPointer call records whichever buffer is bound at that moment. The vertex
// buffer must therefore be bound for the first four attributes and the copies buffer for the
// matrix ones; moving a bind across these groups would make attributes read the wrong data.
GpuMesh makeMesh(const std::vector<FlatVertex>& vertices) {
    using Vertex = FlatVertex;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.buffer);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
    // This buffer gets no storage here, so its entries must be supplied before an instanced draw
    // reads them.
    glGenBuffers(1, &g.copies);
    glBindBuffer(GL_ARRAY_BUFFER, g.copies);
    const auto copyStride = GLsizei(sizeof(MeshCopy));
    // A 4 x 4 matrix attribute takes four consecutive locations, one per column of 16 bytes, so
    // column 2 starts at byte 32. The divisor of 1 moves on once per copy instead of once per
    // vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kModel + c);
        glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, copyStride,
                              reinterpret_cast<void*>(offsetof(MeshCopy, model) + c * 4 * sizeof(float)));
        glVertexAttribDivisor(kModel + c, 1);
    }
    // The normal matrix follows the 64 bytes of the model matrix in columns of 12 bytes, so its
    // column 2 starts at 64 + 24 = 88.
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(kNormalMatrix + c);
        glVertexAttribPointer(kNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, copyStride,
                              reinterpret_cast<void*>(offsetof(MeshCopy, normal) + c * 3 * sizeof(float)));
        glVertexAttribDivisor(kNormalMatrix + c, 1);
    }
    // Unbinding keeps later attribute calls from altering this mesh's layout. The array buffer
    // binding is separate and stays on the copies buffer.
    glBindVertexArray(0);
    g.vertexCount = GLsizei(vertices.size());
    return g;
}

namespace {

// An invalid mesh yields an empty GpuMesh with no vertices. mesh() stores that result like any
// other, so the check and its log line are not repeated while the entry lives.
GpuMesh upload(const Mesh& m) {
    std::string why;
    if (!m.validate(&why)) {
        logError("drawing: mesh '", m.name, "' is not drawable (", why, ")");
        return {};
    }
    std::vector<FlatVertex> vertices;
    vertices.reserve(m.indices.size());
    appendFlat(m, vertices, nullptr);
    return makeMesh(vertices);
}

// The next smaller level of RGBA rows: each texel the mean of the 2 x 2 above it (a side of odd
// length reads its last texel twice, a side of one texel stays one).
std::vector<uint8_t> halved(const std::vector<uint8_t>& rgba, int width, int height, int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(std::size_t(outWidth) * std::size_t(outHeight) * 4);
    // Clamping matters once a side is down to one texel: with a width of 1, x = 1 reads x = 0
    // again, so the result is the mean of the two rows.
    const auto at = [&](int x, int y, int c) {
        return unsigned(rgba[(std::size_t(std::min(y, height - 1)) * std::size_t(width) + std::size_t(std::min(x, width - 1))) * 4 +
                             std::size_t(c)]);
    };
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum =
                    at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest instead of down: 10, 10, 11, 11 sum to 42 and give
                // 11. The largest case, (1020 + 2) / 4, is 255 and still fits a byte.
                out[(std::size_t(y) * std::size_t(outWidth) + std::size_t(x)) * 4 + std::size_t(c)] = uint8_t((sum + 2) / 4);
            }
    return out;
}

}  // namespace

// Passing an existing name in `reuse` replaces that texture's contents in place, so ids already
// handed out stay valid. The image must hold width x height x 4 bytes, as the row copy trusts its
// size.
GLuint uploadImage(const Image& image, bool repeat, bool linear, GLuint reuse, Reduction reduction) {
    GLuint id = reuse;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const std::size_t row = std::size_t(image.width) * 4;
    std::vector<uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rgba.data() + std::size_t(image.height - 1 - y) * row, row, flipped.data() + std::size_t(y) * row);
    // Rows are tightly packed. Under a wider alignment left by another upload, such as 8, the
    // 12-byte rows of a picture 3 texels wide would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (linear) {
        // The smaller levels are made here rather than by the driver, which makes them by drawing
        // with programs of its own, compiled at first use for each kind of picture: a pause in
        // the frame that first shows a picture of a new size.
        if (reduction != Reduction::Single) {
            std::vector<uint8_t> level = std::move(flipped);
            int width = image.width, height = image.height;
            GLint last = 0;
            // Runs until both sides are 1, since a mipmapped texture needs its whole chain: 8 x 2
            // gives 4 x 1, 2 x 1 and 1 x 1, ending with `last` at 3.
            while (width > 1 || height > 1) {
                int w = 0, h = 0;
                level = halved(level, width, height, w, h);
                width = w;
                height = h;
                glTexImage2D(GL_TEXTURE_2D, ++last, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            }
            // A picture uploaded again at a smaller size keeps no level of its old size.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
        }
        // A mipmap filter on a texture with only its base level would leave it incomplete, so
        // Single has to use plain GL_LINEAR.
        const GLint minify = reduction == Reduction::Single         ? GL_LINEAR
                             : reduction == Reduction::NearestLevel ? GL_LINEAR_MIPMAP_NEAREST
                                                                    : GL_LINEAR_MIPMAP_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // GL's default minifying filter expects mip levels, and none are made on this path, so it
        // must be set explicitly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return id;
}

GpuCache::GpuCache() { white_ = uploadImage(Image::filled(1, 1, {1, 1, 1, 1}), true, false); }

GpuCache::~GpuCache() {
    for (auto& [_, e] : meshes_) freeMesh(e.gpu);
    for (auto& [_, e] : textures_) glDeleteTextures(1, &e.id);
    for (auto& [_, e] : images_) glDeleteTextures(1, &e.id);
    // An empty painting stores the shared white texture as its id. Skipping it here leaves white_
    // to be deleted once, below; the other maps hold only textures of their own, because their
    // lookups return white before inserting.
    for (auto& [_, e] : painted_)
        if (e.id != white_) glDeleteTextures(1, &e.id);
    for (auto& [_, e] : pictures_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

// The pointer must not be null. The returned reference survives later insertions, as unordered_map
// does not move its elements, but ends when sweep() erases the entry. Changes made to a mesh after
// its upload are not noticed.
const GpuMesh& GpuCache::mesh(const std::shared_ptr<const Mesh>& m) {
    auto it = meshes_.find(m.get());
    if (it == meshes_.end()) {
        it = meshes_.emplace(m.get(), MeshEntry{m, upload(*m), 0}).first;
        ++meshUploads_;
    }
    it->second.lastUsed = frame_;
    return it->second.gpu;
}

// A revision is compared only when the texture is asked for. Wrap, filter and mipmap settings
// reach GL only along with an upload, so changing them takes effect once the revision changes too.
GLuint GpuCache::texture(const std::shared_ptr<const Texture>& t) {
    if (!t || t->pixels().empty()) return white_;
    auto it = textures_.find(t.get());
    const bool repeat = t->wrap == TextureWrap::Repeat, linear = t->filter == TextureFilter::Linear;
    const Reduction reduction = t->mipmaps ? Reduction::NearestLevel : Reduction::Single;
    if (it == textures_.end()) {
        it = textures_.emplace(t.get(), TextureEntry{t, uploadImage(t->pixels(), repeat, linear, 0, reduction), t->revision(), 0}).first;
        ++uploads_;
    } else if (it->second.revision != t->revision()) {
        uploadImage(t->pixels(), repeat, linear, it->second.id, reduction);
        it->second.revision = t->revision();
        ++uploads_;
    }
    it->second.lastUsed = frame_;
    return it->second.id;
}

GLuint GpuCache::image(const std::shared_ptr<const Image>& img) {
    if (!img || img->empty()) return white_;
    auto it = images_.find(img.get());
    if (it == images_.end()) it = images_.emplace(img.get(), ImageEntry{img, uploadImage(*img, false, true), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.id;
}

GLuint GpuCache::image(const std::shared_ptr<const LazyPicture>& picture) {
    if (!picture) return white_;
    auto it = painted_.find(picture.get());
    if (it == painted_.end()) {
        // The local pointer keeps the pixels alive through the upload, and drop() comes only after
        // it. Later requests find the entry and do not ask for pixels again, even when the
        // painting was empty.
        const std::shared_ptr<const Image> pixels = picture->pixels();
        const GLuint id = pixels->empty() ? white_ : uploadImage(*pixels, false, true);
        it = painted_.emplace(picture.get(), PaintedEntry{picture, id, 0}).first;
        picture->drop();
    }
    it->second.lastUsed = frame_;
    return it->second.id;
}

GLuint GpuCache::picture(const std::shared_ptr<const RgbaImage>& pic) {
    // The sides are checked for being positive before they are widened to size_t, where a negative
    // one would become huge. A 2 x 2 picture must have exactly 16 bytes; with fewer, the row copy
    // in uploadImage() would read past the end.
    if (!pic || pic->width <= 0 || pic->height <= 0 ||
        pic->pixels.size() != std::size_t(pic->width) * std::size_t(pic->height) * 4)
        return white_;
    auto it = pictures_.find(pic.get());
    if (it == pictures_.end()) {
        const Image copy{pic->width, pic->height, pic->pixels};
        it = pictures_.emplace(pic.get(), PictureEntry{pic, uploadImage(copy, false, true), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.id;
}

// Sweeps fall on frames 600, 1200 and so on. An entry last used in frame 1 is only 599 frames idle
// at the first sweep, so it goes at frame 1200.
void GpuCache::endFrame() {
    if (++frame_ % kIdleFrames == 0) sweep();
}

void GpuCache::sweep() {
    // A use count of 1 means the cache holds the last reference. A source held elsewhere keeps its
    // copy however long it goes undrawn.
    auto idle = [this](const auto& e) { return e.source.use_count() == 1 && frame_ - e.lastUsed >= kIdleFrames; };
    std::erase_if(meshes_, [&](auto& kv) {
        if (!idle(kv.second)) return false;
        GpuMesh gpu = kv.second.gpu;
        freeMesh(gpu);
        return true;
    });
    auto sweepTextures = [&](auto& entries) {
        std::erase_if(entries, [&](auto& kv) {
            if (!idle(kv.second)) return false;
            if (kv.second.id != white_) glDeleteTextures(1, &kv.second.id);  // an empty painting draws white
            return true;
        });
    };
    sweepTextures(textures_);
    sweepTextures(images_);
    sweepTextures(painted_);
    sweepTextures(pictures_);
}

}  // namespace vt::gl
