#pragma once
// GPU copies of meshes, textures, sprite pictures and service pictures, made on first use and
// kept by address.
// The cache holds a reference to each source, so an address is never reused while its copy
// lives; copies whose source nobody else holds any more and that went unused for a while are
// freed by sweep(). A texture is uploaded again when its revision changes.
#include "platform/render/gl/gl_counters.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace vt {
struct RgbaImage;
}

namespace vt::gl {

struct GpuMesh {
    GLuint vao = 0, buffer = 0;
    GLsizei vertexCount = 0;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Flat shaded: each triangle gets its own three corners with the face's normal. A mesh
    // that fails validation draws nothing (logged once).
    const GpuMesh& mesh(const std::shared_ptr<const Mesh>& mesh);
    // The white texture for a null or empty one. World pictures with mip levels read the nearest
    // level (bilinear within it): on a software rasteriser, blending two levels costs a
    // noticeable share of the frame for a difference hard to see.
    GLuint texture(const std::shared_ptr<const Texture>& texture);
    // Counts uploads: an upload binds its texture to the active unit, so a caller that remembers
    // what each unit holds forgets it when this changes.
    uint64_t uploads() const { return uploads_; }
    // Counts mesh uploads: each leaves no vertex array bound.
    uint64_t meshUploads() const { return meshUploads_; }
    // Sprite pictures: clamped, linear, rows uploaded so v = 0 is the bottom row.
    GLuint image(const std::shared_ptr<const Image>& image);
    // Service pictures (a shared screenshot), uploaded the same way; white when empty or when
    // the pixels do not fill the size.
    GLuint picture(const std::shared_ptr<const RgbaImage>& picture);
    GLuint white() const { return white_; }

    // Once per frame: frees copies nobody needs any more.
    void endFrame();

private:
    struct MeshEntry {
        std::shared_ptr<const Mesh> source;
        GpuMesh gpu;
        uint64_t lastUsed = 0;
    };
    struct TextureEntry {
        std::shared_ptr<const Texture> source;
        GLuint id = 0;
        uint32_t revision = 0;
        uint64_t lastUsed = 0;
    };
    struct ImageEntry {
        std::shared_ptr<const Image> source;
        GLuint id = 0;
        uint64_t lastUsed = 0;
    };
    struct PictureEntry {
        std::shared_ptr<const RgbaImage> source;
        GLuint id = 0;
        uint64_t lastUsed = 0;
    };
    void sweep();

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Image*, ImageEntry> images_;
    std::unordered_map<const RgbaImage*, PictureEntry> pictures_;
    GLuint white_ = 0;
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
    uint64_t meshUploads_ = 0;
};

// How a linear picture is reduced: one level, mip levels read at the nearest, or two levels blended.
enum class Reduction { Single, NearestLevel, BlendedLevels };
// Uploads RGBA rows bottom row first (GL's t = 0), with the given wrap and filter, and leaves it
// bound to the active texture unit.
GLuint uploadImage(const Image& image, bool repeat, bool linear, GLuint reuse = 0,
                   Reduction reduction = Reduction::BlendedLevels);

}  // namespace vt::gl
