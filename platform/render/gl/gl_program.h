#pragma once
// Shader programs: the world's and the interface's, compiled from one set of bodies under the GLSL
// version line the platform needs (desktop core or phone ES).
#include <epoxy/gl.h>

#include <cstddef>
#include <string>

namespace vt::gl {

// Compiles and links; 0 (and an error line with the compiler's log) on failure.
GLuint buildProgram(const std::string& versionLine, const char* vertexBody, const char* fragmentBody,
                    const char* what);

// How many programs have been linked in this process: the drawer builds all of its own when it
// starts, so a count that moves later means a program was made during a frame.
std::size_t programsBuilt();

// The lit, fogged world shader, in variants that read 0, 1 or 2 textures.
struct WorldProgram {
    GLuint id = 0;
    GLint model = -1, viewProjection = -1, view = -1, normalMatrix = -1;
    GLint colour = -1, mainUv = -1, secondUv = -1, secondWeight = -1;
    GLint mainTexture = -1, secondTexture = -1;
    GLint ambient = -1, lightDirection = -1, lightColour = -1, lit = -1;
    GLint fogColour = -1, fogRange = -1;
    bool build(const std::string& versionLine, int textureCount);
};

// Screen-space quads: pictures (RGBA) and text (coverage in the red channel), tinted per vertex;
// plain rectangles drawn in the vertex colour alone; text over its outline (see FlatPrograms).
struct FlatProgram {
    GLuint id = 0;
    GLint projection = -1, picture = -1, coverageOnly = -1;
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
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3, kEffect = 4 };

}  // namespace vt::gl
