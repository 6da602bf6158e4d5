#pragma once
// Screen-space quads in drawable pixels (origin bottom-left): pictures, plain and rounded
// rectangles, text coverage. A frame is recorded first and drawn later, in order, from one buffer
// filled once; a draw call per change of texture. Untextured rectangles of full alpha draw
// without blending and without a texture read (the software rasteriser then skips reading the
// pixels beneath). Because those rectangles hide whatever is under them, the world can be told
// where they will land before it is drawn (markCovered) and skip shading those pixels.
#include "platform/render/gl/gl_counters.h"

#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/gl_program.h"

namespace vt::gl {

class QuadBatch {
public:
    QuadBatch(FlatPrograms& programs, GLuint white);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts recording a frame for a drawable of this size; nothing reaches GL until drawn.
    void begin(int drawableWidth, int drawableHeight);
    // Writes the near end of the current depth range wherever a recorded opaque rectangle will
    // cover the drawable, so that anything depth-tested there afterwards is skipped before shading.
    // With `drawEarly` (nothing drawn after this will clear colour or depth), the opaque
    // rectangles that no earlier recorded quad overlaps are drawn in their colour here, once,
    // and draw() leaves them out; the others only mark depth and are drawn in their turn. Leaves
    // the viewport on the whole drawable, and blending and face culling off.
    void markCovered(bool drawEarly);
    // A rectangle of whole pixels, origin bottom-left; x1 and y1 one past its last pixel.
    struct Pixels {
        int x0, y0, x1, y1;
        long long area() const { return (long long)(x1 - x0) * (y1 - y0); }
        bool operator==(const Pixels&) const = default;
    };
    // The parts of `area` that the recorded interface leaves to show what lies beneath, as
    // rectangles in rows from the bottom: the area less the pixels the larger opaque upright
    // rectangles cover (a rectangle hides the pixels whose centres lie inside it). Empty: the
    // interface hides all of it. The few largest rectangles count, and only those worth leaving
    // out; when the parts would be more than `most`, the area whole.
    const std::vector<Pixels>& uncovered(const Pixels& area, std::size_t most);
    // Draws what was recorded, in order, with blending, and ends the frame.
    void draw();

    // Corners bottom-left, bottom-right, top-right, top-left, with their texture coordinates.
    void quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color colour, GLuint texture,
              bool coverage = false);
    void rect(Vec2 min, Vec2 max, Color colour, GLuint texture = 0, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1},
              bool coverage = false);
    // Text over its outline from one two-channel texture (red the text, green the outline).
    void outlinedText(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, GLuint texture, Color text, Color outline);
    // Corners of the given radius (pixels), smooth at any size.
    void roundedRect(Vec2 min, Vec2 max, float radius, Color colour);
    // A line of the given thickness from a to b (close crosses, stars' strokes).
    void line(Vec2 a, Vec2 b, float thickness, Color colour);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
        float effect[4];  // the outline's colour, for outlined text
    };
    enum class Look { Plain, Picture, Coverage, Outlined, Rounded };
    // Consecutive quads that share a texture and a way of drawing.
    struct Run {
        GLint first;
        GLsizei count;
        GLuint texture;
        Look look;
        bool opaque;
        bool early;  // opaque, and over no quad recorded before it: may be drawn before the world
        bool unseen;  // wholly under an opaque rectangle recorded after it: never drawn
    };
    struct Box {
        Vec2 min, max;
    };
    void put(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color colour, Color effect,
             GLuint texture, Look look);
    void upload();
    // Marks the runs that a later opaque rectangle hides (a menu's backdrop under a full-screen
    // panel), once a frame.
    void findUnseen();

    FlatPrograms& programs_;
    GLuint white_, vao_ = 0, buffer_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Box> boxes_;  // every recorded quad's bounds, in order
    std::vector<Pixels> hidden_;  // what each opaque upright rectangle recorded covers
    std::vector<std::size_t> hiddenBy_;  // the quad (in recording order) each of hidden_ is
    bool unseenFound_ = false;
    std::vector<Pixels> parts_, covering_, across_;  // uncovered()'s answer and its working lists
    std::vector<int> rows_;
    bool drawnEarly_ = false;
    std::size_t capacity_ = 0;
    bool uploaded_ = false;
};

}  // namespace vt::gl
