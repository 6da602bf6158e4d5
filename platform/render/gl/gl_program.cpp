#include "platform/render/gl/gl_program.h"

#include <algorithm>
#include <utility>

#include <glm/gtc/type_ptr.hpp>
#include <atomic>

#include "platform/core/log.h"

namespace vt::gl {
namespace {

std::atomic<std::size_t> linkedPrograms{0};

// Precision lines are required by ES and accepted (and ignored) by desktop GLSL 3.30.
constexpr const char* kPrecision = "precision highp float;\n";

GLuint compile(GLenum kind, const std::string& versionLine, const char* body, const char* what) {
    const std::string source = versionLine + "\n" + kPrecision + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        logError("drawing: the ", what, kind == GL_VERTEX_SHADER ? " vertex" : " fragment", " shader failed: ", buffer);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Flat shading lights a whole face alike, so light is worked out per corner; so is the fog's
// linear ramp (left unclamped so a long face crossing the fog's start stays clear up to it). The
// per-pixel work is then the texture reads and one mix, which is what a software rasteriser pays
// for on every pixel. TEXTURES (0, 1 or 2) picks how many pictures a variant reads.
constexpr const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 5) in mat4 aModel;         // per copy drawn: copies of one mesh share a draw
layout(location = 9) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform vec4 uMainUv;    // offset xy, scale zw
uniform vec4 uSecondUv;
uniform vec4 uColour;
uniform vec3 uAmbient;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColour;
uniform float uLit;
uniform vec3 uFogRange;        // start, end, on
out vec2 vUv;
out vec2 vUv2;
out vec4 vColour;
out float vFog;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vUv = aUv * uMainUv.zw + uMainUv.xy;
    vUv2 = aUv * uSecondUv.zw + uSecondUv.xy;
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColour * diffuse, uLit);
    vColour = uColour * aColour * vec4(light, 1.0);
    float distance = length((uView * world).xyz);
    vFog = uFogRange.z * (distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kWorldFragment = R"(
in vec2 vUv;
in vec2 vUv2;
in vec4 vColour;
in float vFog;
uniform sampler2D uMainTexture;
uniform sampler2D uSecondTexture;
uniform float uSecondWeight;
uniform vec4 uFogColour;
out vec4 fragColour;
void main() {
#if TEXTURES == 0
    vec4 base = vColour;
#else
    vec4 t = texture(uMainTexture, vUv);
#if TEXTURES == 2
    t.rgb = mix(t.rgb, texture(uSecondTexture, vUv2).rgb, uSecondWeight);
#endif
    vec4 base = vColour * t;
#endif
    fragColour = vec4(mix(base.rgb, uFogColour.rgb, clamp(vFog, 0.0, 1.0)), base.a);
}
)";

constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aEffect;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
out vec4 vEffect;
void main() {
    vUv = aUv;
    vColour = aColour;
    vEffect = aEffect;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// LOOK 0: plain rectangles, one colour and no texture read per pixel. 1: pictures, or text
// coverage in the red channel. 2: text (red) over its outline (green) in the effect colour,
// composed as the outline drawn first and the text over it would be, in one blended pass.
// 3: the rim of a rounded rectangle, covered by how far inside the rim the pixel lies: the
// texture coordinate is the pixel's offset from the centre of its corner's circle, and the
// effect's x that circle's radius (a side's band passes the offset across the side only).
constexpr const char* kFlatFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vEffect;
uniform sampler2D uPicture;
uniform float uCoverageOnly;
out vec4 fragColour;
void main() {
#if LOOK == 0
    fragColour = vColour;
#elif LOOK == 3
    float inside = clamp(vEffect.x - length(vUv) + 0.5, 0.0, 1.0);
    fragColour = vec4(vColour.rgb, vColour.a * inside);
#elif LOOK == 2
    vec2 t = texture(uPicture, vUv).rg;
    float text = vColour.a * t.r;
    float ring = vEffect.a * t.g * (1.0 - text);
    float a = text + ring;
    fragColour = vec4((vColour.rgb * text + vEffect.rgb * ring) / max(a, 1e-5), a);
#else
    vec4 t = texture(uPicture, vUv);
    t = mix(t, vec4(1.0, 1.0, 1.0, t.r), uCoverageOnly);
    fragColour = vColour * t;
#endif
}
)";

}  // namespace

std::size_t programsBuilt() { return linkedPrograms.load(); }

GLuint buildProgram(const std::string& versionLine, const char* vertexBody, const char* fragmentBody,
                    const char* what) {
    GLuint vs = compile(GL_VERTEX_SHADER, versionLine, vertexBody, what);
    GLuint fs = compile(GL_FRAGMENT_SHADER, versionLine, fragmentBody, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    ++linkedPrograms;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
        logError("drawing: the ", what, " program failed to link: ", buffer);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void Uniform::find(GLuint program, const char* name) {
    location = glGetUniformLocation(program, name);
    known = false;
}

bool Uniform::change(const float* v, std::size_t n) {
    if (location < 0) return false;
    if (known && std::equal(v, v + n, value.begin())) return false;
    std::copy_n(v, n, value.begin());
    known = true;
    return true;
}

void Uniform::set(float x) {
    if (change(&x, 1)) glUniform1f(location, x);
}
void Uniform::set(glm::vec3 v) {
    if (change(glm::value_ptr(v), 3)) glUniform3fv(location, 1, glm::value_ptr(v));
}
void Uniform::set(glm::vec4 v) {
    if (change(glm::value_ptr(v), 4)) glUniform4fv(location, 1, glm::value_ptr(v));
}
void Uniform::set(const glm::mat3& m) {
    if (change(glm::value_ptr(m), 9)) glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void Uniform::set(const glm::mat4& m) {
    if (change(glm::value_ptr(m), 16)) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

bool WorldProgram::build(const std::string& versionLine, int textureCount) {
    const std::string define = "#define TEXTURES " + std::to_string(textureCount) + "\n";
    id = buildProgram(versionLine, (define + kWorldVertex).c_str(), (define + kWorldFragment).c_str(), "world");
    if (!id) return false;
    viewProjection.find(id, "uViewProjection");
    view.find(id, "uView");
    colour.find(id, "uColour");
    mainUv.find(id, "uMainUv");
    secondUv.find(id, "uSecondUv");
    secondWeight.find(id, "uSecondWeight");
    ambient.find(id, "uAmbient");
    lightDirection.find(id, "uLightDirection");
    lightColour.find(id, "uLightColour");
    lit.find(id, "uLit");
    fogColour.find(id, "uFogColour");
    fogRange.find(id, "uFogRange");
    // The samplers read units 0 and 1 for good.
    const GLint mainTexture = glGetUniformLocation(id, "uMainTexture");
    const GLint secondTexture = glGetUniformLocation(id, "uSecondTexture");
    glUseProgram(id);
    if (mainTexture >= 0) glUniform1i(mainTexture, 0);
    if (secondTexture >= 0) glUniform1i(secondTexture, 1);
    return true;
}

void WorldProgram::buildWhenFirstUsed(const std::string& versionLine, int textureCount) {
    waitingVersion_ = versionLine;
    waitingTextures_ = textureCount;
}

bool WorldProgram::buildIfWaiting() {
    if (id) return true;
    if (waitingTextures_ < 0) return false;
    const int textures = std::exchange(waitingTextures_, -1);  // one try: a failed build is logged once
    const bool built = build(waitingVersion_, textures);
    releaseShaderCompiler();
    return built;
}

void releaseShaderCompiler() {
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

bool FlatProgram::build(const std::string& versionLine, int look) {
    const std::string define = "#define LOOK " + std::to_string(look) + "\n";
    id = buildProgram(versionLine, (define + kFlatVertex).c_str(), (define + kFlatFragment).c_str(), "interface");
    if (!id) return false;
    projection.find(id, "uProjection");
    coverageOnly.find(id, "uCoverageOnly");
    const GLint picture = glGetUniformLocation(id, "uPicture");
    glUseProgram(id);
    if (picture >= 0) glUniform1i(picture, 0);
    return true;
}

bool FlatPrograms::build(const std::string& versionLine) {
    return plain.build(versionLine, 0) && pictured.build(versionLine, 1) && outlined.build(versionLine, 2) &&
           rounded.build(versionLine, 3);
}

FlatPrograms::~FlatPrograms() {
    for (const FlatProgram* p : {&plain, &pictured, &outlined, &rounded})
        if (p->id) glDeleteProgram(p->id);
}

}  // namespace vt::gl
