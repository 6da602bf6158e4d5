#pragma once
// The 3D world, camera by camera (lowest depth first): each clears its viewport as its clear
// mode says and draws the renderers inside its view, opaque ones first (nearest first, backdrops
// last), then see-through ones (colour alpha below one) in scene order without depth writes. Lighting is the first directional light plus
// the scene's ambient, per face; fog blends toward its colour by distance from the camera.
// Scenery lying wholly at or beyond the fog's end (the sky picture and the hills painted on it) is
// drawn as a backdrop, unlit and unfogged, since fog would erase it.
#include <array>
#include <vector>

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_cache.h"
#include "platform/render/gl/pixel_area.h"
#include "platform/render/gl/quad_batch.h"
#include "platform/render/render_backend.h"

namespace vt {
class Camera;
class Renderer;
}

namespace vt::gl {

// A camera's viewport in drawable pixels, for a game area.
PixelArea cameraArea(const Camera& camera, const PixelArea& game);

class WorldPass {
public:
    // The programs by how many textures they read (0, 1, 2).
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;
    WorldPass(std::array<WorldProgram, 3>& programs, GpuCache& cache) : programs_(programs), cache_(cache) {
        later_.reserve(64);
        opaque_.reserve(512);
        looks_.reserve(512);
        order_.reserve(512);
        groups_.reserve(512);
        copies_.reserve(512);
        seen_.reserve(512);
        seenBefore_.reserve(512);
        members_.reserve(512);
        singles_.reserve(512);
    }
    // Whether the depth buffer is kept from frame to frame rather than cleared every frame. On a
    // software rasteriser a depth clear is a pass over the whole buffer in memory; keeping it,
    // each frame draws into a nearer part of the depth range than the frames before it, and the
    // buffer is cleared only once the range is used up. A graphics chip clears depth for free and
    // may drop the buffer at a swap, so it clears every frame.
    void keepDepthBetweenFrames(bool keep) {
        if (keep != keepDepth_) unusedSlices_ = 0;  // what the buffer holds now may lie anywhere
        keepDepth_ = keep;
    }
    // Whether the world fills the colour of `cleared` (see draw) in behind what it draws, so that
    // the caller must not clear that colour.
    bool fillsBehind(const Camera* cleared) const { return cleared && keepDepth_; }
    // Before the frame's clear: takes this frame's part of the depth range, and says whether the
    // depth buffer must be cleared first (always, unless it is kept between frames).
    bool beginFrame(const FrameView& frame, int drawableWidth, int drawableHeight);
    // `cleared`: a camera whose clear the caller already did (see fillsGameArea); with depth kept
    // between frames the caller clears no colour for it, and its colour is filled in behind
    // everything it draws instead. `interface`: the recorded interface, whose opaque rectangles
    // are marked after the first camera's clear so that the world skips the pixels they will cover.
    void draw(const FrameView& frame, const PixelArea& drawable, const PixelArea& game, const Camera* cleared = nullptr,
              QuadBatch* interface = nullptr);
    // The first camera, when it clears to a colour over the whole game area (its colour in `colour`).
    static const Camera* fillsGameArea(const FrameView& frame, const PixelArea& game, Color& colour);

private:
    // A depth-only camera after the first moves to the next nearer slice of the depth range
    // instead of clearing depth, while there are slices to move to.
    bool takesDepthSlice(const Camera& camera, const FrameView& frame) const;
    void drawCamera(const FrameView& frame, const Camera& camera, const PixelArea& game, bool cleared,
                    QuadBatch* interface);
    struct Draw {
        const Renderer* renderer;
        const std::shared_ptr<const Mesh>* mesh;  // the renderer's own, detailed or distant
        float distance;  // from the eye to the nearest point of its bounds
        bool backdrop;
    };
    // What copies drawn together share: the mesh, the program, its pictures and its uniforms.
    struct Look {
        const Mesh* mesh;
        uint32_t program;
        GLuint textures[2];
        float mainUv[4], secondUv[4], secondWeight, lit, colour[4], fog[3];
        GLenum frontFace;
        uint32_t unused = 0;  // fills what would be padding: looks are compared byte by byte
    };
    static_assert(sizeof(Look) == sizeof(void*) + 22 * 4, "a look has no padding");
    // Byte by byte (no padding); looks whose floats differ only as -0 and 0 just miss a share.
    static int compareLooks(const Look& a, const Look& b);
    struct Entry {
        const Draw* draw;
        std::size_t look;  // into looks_, which is also the draw's place in its list
    };
    // A run of order_ in one look, drawn at once; `first` orders the runs. Or, with `merged` set,
    // the entry of merged_ of that index.
    struct Group {
        std::size_t begin, end, first;
        int merged = -1;
    };
    // Still objects drawn once each in one look but with meshes of their own (the buildings'
    // walls and windows) are drawn together from one buffer in world space, built again only when
    // the set of them, or one of them, changes.
    struct Member {
        const Renderer* renderer;
        const Mesh* mesh;
        uint32_t version;  // of the object's world matrix
        bool operator==(const Member&) const = default;
    };
    struct Merged {
        Look look;  // with no mesh, wound unmirrored
        std::vector<Member> members;
        GpuMesh gpu;
        uint64_t lastUsed = 0;
    };
    // A single seen this frame and the look it had, by renderer.
    struct Seen {
        Member member;
        Look look;
    };
    void merge();  // turns the single-copy groups of still objects into merged ones
    bool stillBefore(const Seen& s) const;
    Look lookOf(const Draw& d, float fogEnd, bool fogOn);
    // Fills looks_, order_ and groups_ for the draws; `anyOrder`: copies of one look anywhere in
    // the list may share a draw, else only neighbours.
    void group(const std::vector<Draw>& draws, float fogEnd, bool fogOn, bool anyOrder);
    void drawGroup(const Group& group);
    static MeshCopy copyOf(const Mat4& model);
    void drawCopies(const GpuMesh& mesh);  // the copies_ of the mesh, in one draw
    void fillBehind(Color colour, const Mat4& viewProjection);

    void use(WorldProgram& p);
    void bindVertexArray(GLuint vao);

    std::array<WorldProgram, 3>& programs_;
    const WorldProgram* current_ = nullptr;
    GLuint vertexArray_ = 0;
    GLenum frontFace_ = 0;
    // Shared by every draw of the frame, or of the camera.
    Vec3 ambient_{0}, lightDirection_{0, -1, 0}, lightColour_{0};
    glm::vec4 fogColour_{0};
    Mat4 view_{1}, viewProjection_{1};
    GpuCache& cache_;
    std::vector<Draw> opaque_, later_;
    std::vector<Look> looks_;
    std::vector<Entry> order_;
    std::vector<Group> groups_;
    std::vector<MeshCopy> copies_;
    std::vector<Merged> merged_;
    std::vector<Seen> seen_, seenBefore_;
    std::vector<Member> members_;
    std::vector<std::size_t> singles_;                 // into groups_
    std::vector<FlatVertex> flat_;
    uint64_t frames_ = 0;
    bool merging_ = false;  // the first camera of a frame merges
    GLuint bound_[2] = {0, 0};
    float fogStart_ = 0;
    PixelArea drawable_;
    const bool desktopGl_ = epoxy_is_desktop_gl();
    // The depth range is cut into slices, the farthest first: this frame's first slice, how many
    // it takes, the current camera's, and how wide each one is.
    int firstSlice_ = 0, depthSlices_ = 1, slice_ = 0;
    float sliceWidth_ = 1;
    bool keepDepth_ = false;
    int unusedSlices_ = 0;  // kept depth: the slices no frame has drawn into since the last clear
    int width_ = 0, height_ = 0;
    std::shared_ptr<const Mesh> wholeView_;  // one triangle over the whole view, on the far plane
};

}  // namespace vt::gl
