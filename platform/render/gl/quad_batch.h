#pragma once
// Screen-space quads in drawable pixels (origin bottom-left), batched by texture: pictures,
// plain and rounded rectangles, text coverage. One buffer reused every frame; a draw call per
// texture change. Untextured rectangles of full alpha draw without blending and without a
// texture read (the software rasteriser then skips reading the pixels beneath), still in order.
#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/gl_program.h"

namespace vt::gl {

class QuadBatch {
public:
    QuadBatch(FlatProgram& pictured, FlatProgram& plain, GLuint white);
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Sets the program, blending and the pixel projection for a drawable of this size.
    void begin(int drawableWidth, int drawableHeight);
    void flush();

    // Corners bottom-left, bottom-right, top-right, top-left, with their texture coordinates.
    void quad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs, Color colour, GLuint texture,
              bool coverage = false);
    void rect(Vec2 min, Vec2 max, Color colour, GLuint texture = 0, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1},
              bool coverage = false);
    // Corners of the given radius (pixels), smooth at any size.
    void roundedRect(Vec2 min, Vec2 max, float radius, Color colour);
    // A line of the given thickness from a to b (close crosses, stars' strokes).
    void line(Vec2 a, Vec2 b, float thickness, Color colour);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void setBlending(bool on);

    FlatProgram& pictured_;
    FlatProgram& plain_;
    GLuint white_, disc_ = 0, vao_ = 0, buffer_ = 0;
    GLuint texture_ = 0;
    bool coverage_ = false, opaque_ = false, blending_ = true;
    std::vector<Vertex> vertices_;
    std::size_t capacity_ = 0;
};

}  // namespace vt::gl
