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
    // Whether one recorded opaque rectangle hides every pixel of the area (pixels, origin
    // bottom-left): whatever would be drawn under the interface there is never seen.
    bool hides(int x, int y, int width, int height) const;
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
    };
    struct Box {
        Vec2 min, max;
    };
    void put(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color colour, Color effect,
             GLuint texture, Look look);
    void upload();

    FlatPrograms& programs_;
    GLuint white_, vao_ = 0, buffer_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Box> boxes_;  // every recorded quad's bounds, in order
    // The whole pixels of the largest opaque upright rectangle recorded: x0, y0, x1, y1 (x1 and
    // y1 past the end).
    std::array<int, 4> largestOpaque_{0, 0, 0, 0};
    bool drawnEarly_ = false;
    std::size_t capacity_ = 0;
    bool uploaded_ = false;
};

}  // namespace vt::gl
