#pragma once
// Shader programs: the world's and the interface's, compiled from one set of bodies under the GLSL
// version line the platform needs (desktop core or phone ES).
#include <epoxy/gl.h>

#include <string>

namespace vt::gl {

// Compiles and links; 0 (and an error line with the compiler's log) on failure.
GLuint buildProgram(const std::string& versionLine, const char* vertexBody, const char* fragmentBody,
                    const char* what);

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
// the plain variant draws the vertex colour alone.
struct FlatProgram {
    GLuint id = 0;
    GLint projection = -1, picture = -1, coverageOnly = -1;
    bool build(const std::string& versionLine, bool plain);
};

// Vertex attribute slots shared by both programs.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3 };

}  // namespace vt::gl
