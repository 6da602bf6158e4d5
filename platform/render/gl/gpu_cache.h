#pragma once
// GPU copies of meshes, textures, sprite pictures (given or painted) and service pictures, made
// on first use and kept by address.
// The cache holds a reference to each source, so an address is never reused while its copy
// lives; copies whose source nobody else holds any more and that went unused for a while are
// freed by sweep(). A texture is uploaded again when its revision changes.
#include "platform/render/gl/gl_counters.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace vt {
class LazyPicture;
struct RgbaImage;
}

namespace vt::gl {

// One copy drawn of a world mesh: its model matrix and the inverse transpose of its upper 3 x 3
// (for normals), columns in order.
struct MeshCopy {
    float model[16];
    float normal[9];
};

// `copies` holds the MeshCopy entries of the mesh's next instanced draw (its vertex array reads
// them one per copy).
struct GpuMesh {
    GLuint vao = 0, buffer = 0, copies = 0;
    GLsizei vertexCount = 0;
};

// A corner of a flat-shaded triangle as the world's programs read it.
struct FlatVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float colour[4];
};
// Appends the mesh's triangles, each with its face's normal; with a model matrix, in world space
// (normals by its inverse transpose) and wound as seen unmirrored.
void appendFlat(const Mesh& mesh, std::vector<FlatVertex>& out, const Mat4* model = nullptr);
// A vertex array over the vertices (and a buffer of copies, see GpuMesh).
GpuMesh makeMesh(const std::vector<FlatVertex>& vertices);
// Replaces a mesh's vertices (making its arrays when it has none); leaves its buffer bound.
void fillMesh(GpuMesh& mesh, const std::vector<FlatVertex>& vertices);
void freeMesh(GpuMesh& mesh);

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
    // A painted sprite picture, kept by the picture: painted if it holds no pixels, uploaded,
    // then its pixels dropped (the copy here is the one drawn from). Null draws white.
    GLuint image(const std::shared_ptr<const LazyPicture>& picture);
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
    struct PaintedEntry {
        std::shared_ptr<const LazyPicture> source;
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
    std::unordered_map<const LazyPicture*, PaintedEntry> painted_;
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
