#pragma once
// Shader programs: the world's and the interface's, compiled from one set of bodies under the GLSL
// version line the platform needs (desktop core or phone ES).
#include "platform/render/gl/gl_counters.h"

#include <array>
#include <cstddef>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vt::gl {

// Compiles and links; 0 (and an error line with the compiler's log) on failure.
GLuint buildProgram(const std::string& versionLine, const char* vertexBody, const char* fragmentBody,
                    const char* what);

// A uniform of one program and the value it holds. A program keeps its uniforms' values while it
// is not in use, so a value equal to the one held is not sent again; nor is one the program does
// not have (the compiler drops what a variant never reads).
struct Uniform {
    GLint location = -1;
    bool known = false;  // whether `value` is what the program holds
    std::array<float, 16> value{};

    void find(GLuint program, const char* name);
    // The program must be in use.
    void set(float x);
    void set(glm::vec3 v);
    void set(glm::vec4 v);
    void set(const glm::mat3& m);
    void set(const glm::mat4& m);

private:
    // Stores the first n floats of v; false when they were held already (or nothing holds them).
    bool change(const float* v, std::size_t n);
};

// How many programs have been linked in this process: the drawer builds all it uses when it
// starts, so a count that moves later means a program was made during a frame (the one left
// to its first use, or one that should not have been).
std::size_t programsBuilt();
// Tells the driver the compiler may let go of what it keeps between compiles (its built-in
// functions, for one); a later compile makes them again. Only where the call exists.
void releaseShaderCompiler();

// The lit, fogged world shader, in variants that read 0, 1 or 2 textures.
struct WorldProgram {
    GLuint id = 0;
    Uniform viewProjection, view;
    Uniform colour, mainUv, secondUv, secondWeight;
    Uniform ambient, lightDirection, lightColour, lit;
    Uniform fogColour, fogRange;
    bool build(const std::string& versionLine, int textureCount);
    // Left to be built by buildIfWaiting() at its first use: a program no scene may need costs
    // its compiled form's memory for nothing.
    void buildWhenFirstUsed(const std::string& versionLine, int textureCount);
    // Builds a waiting program now (then lets the compiler go again); false when it has no program.
    bool buildIfWaiting();

private:
    std::string waitingVersion_;
    int waitingTextures_ = -1;
};

// Screen-space quads: pictures (RGBA) and text (coverage in the red channel), tinted per vertex;
// plain rectangles drawn in the vertex colour alone; text over its outline (see FlatPrograms).
struct FlatProgram {
    GLuint id = 0;
    Uniform projection, coverageOnly;
    // look: 0 plain, 1 picture or coverage, 2 text over outline.
    bool build(const std::string& versionLine, int look);
};

// The interface's three programs: plain rectangles, pictures and text, and outlined text (red the
// text's coverage in the vertex colour, green the outline's in the effect colour).
struct FlatPrograms {
    FlatProgram plain, pictured, outlined, rounded;
    FlatPrograms() = default;
    ~FlatPrograms();
    FlatPrograms(const FlatPrograms&) = delete;
    FlatPrograms& operator=(const FlatPrograms&) = delete;
    bool build(const std::string& versionLine);
};

// Vertex attribute slots shared by the world's and the interface's programs; the effect colour
// is the interface's own.
// The world's per-copy model matrix takes four slots from kModel, its normal matrix three from
// kNormalMatrix.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3, kEffect = 4, kModel = 5, kNormalMatrix = 9 };

}  // namespace vt::gl
