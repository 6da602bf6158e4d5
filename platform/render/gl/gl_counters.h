/*
 * Replaces GL function names with macros that update shared counters and then call libepoxy's
 * epoxy_ pointer with the same arguments. Each wrapped call adds one to the total while counting
 * is on, and some also add to a counter for their kind. The totals live in counting::now and
 * nothing in this header clears them, so a per-frame figure needs a reset or a subtraction by the
 * reader. A newly wrapped function needs an #undef first, because libepoxy defines these names as
 * macros itself.
 */
#pragma once
// What the drawer asked of GL in a frame. Every GL function the drawer calls is named here as a
// macro over libepoxy's dispatch pointer that counts the call first; any header or source of the
// drawer includes this in place of <epoxy/gl.h>, so a call cannot bypass the count. Counting is
// off unless the drawer turns it on: each call then pays one predictable branch.
#include <epoxy/gl.h>

namespace vt::gl {

// glCalls is the grand total and the other call counts are parts of it, so adding them together
// with it would count calls twice. The fields share one type because counting::add() reaches them
// through a pointer to member.
struct FrameCounters {
    long long glCalls = 0;
    long long draws = 0;
    long long uniforms = 0;
    // Such a call is also included in uniforms and glCalls.
    long long uniformsToMissing = 0;  // to location -1: the program has no such uniform
    long long programSwitches = 0;
    long long textureBinds = 0;
    long long vertexArrayBinds = 0;
    long long stateChanges = 0;  // enable / disable, masks, depth, blend, face and viewport settings
    // A sum of sizes, not of calls.
    long long bytesUploaded = 0;
};

namespace counting {

// Inline variables, so all sources that include this header share one switch and one set of
// totals. Neither is atomic: counting expects GL calls from one thread at a time.
inline bool on = false;
inline FrameCounters now;

inline void call() {
    if (on) ++now.glCalls;
}
// The amount goes to the chosen counter only, while glCalls grows by one. A 4096-byte buffer
// upload therefore adds 1 to glCalls and 4096 to bytesUploaded.
inline void add(long long FrameCounters::*what, long long amount = 1) {
    if (!on) return;
    ++now.glCalls;
    now.*what += amount;
}
// Hands the location back unchanged so that it can sit inside the argument list of the real call.
// A location of -1 still reaches GL, which ignores it silently; the counter is what makes it
// visible.
inline GLint uniform(GLint location) {
    if (on) {
        ++now.glCalls;
        ++now.uniforms;
        if (location < 0) ++now.uniformsToMissing;
    }
    return location;
}
// Reckons one byte per channel, and one channel for a format not named here. 256 x 256 in GL_RGBA
// gives 262144. perTexel is long long and comes first, so the whole product is computed in that
// width.
inline long long texelBytes(GLenum format, GLsizei width, GLsizei height) {
    const long long perTexel = format == GL_RGBA ? 4 : format == GL_RGB ? 3 : format == GL_RG ? 2 : 1;
    return perTexel * width * height;
}

}  // namespace counting
}  // namespace vt::gl

// The comma operator counts first and then yields the GL function's own result, so a wrapped call
// still works inside an expression. Because name is used only with ##, it is pasted before any
// macro expansion, and glClear becomes epoxy_glClear rather than expanding again. The leading ::
// lets the macro work in any namespace.
#define VT_GL_PLAIN(name, ...) (::vt::gl::counting::call(), epoxy_##name(__VA_ARGS__))
// kind must be spelt exactly as a field of FrameCounters; anything else fails to compile.
#define VT_GL_KIND(kind, name, ...) \
    (::vt::gl::counting::add(&::vt::gl::FrameCounters::kind), epoxy_##name(__VA_ARGS__))

// Uniforms: counted by location, so that one sent where the program has none shows.
#undef glUniform1f
// The location is split from the other arguments so it can pass through uniform(), and it is
// evaluated once.
#define glUniform1f(l, ...) epoxy_glUniform1f(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform1i
#define glUniform1i(l, ...) epoxy_glUniform1i(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform3f
#define glUniform3f(l, ...) epoxy_glUniform3f(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform4f
#define glUniform4f(l, ...) epoxy_glUniform4f(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform1fv
// The array forms add one per call, however many elements the call sends.
#define glUniform1fv(l, ...) epoxy_glUniform1fv(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform3fv
#define glUniform3fv(l, ...) epoxy_glUniform3fv(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniform4fv
#define glUniform4fv(l, ...) epoxy_glUniform4fv(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniformMatrix3fv
#define glUniformMatrix3fv(l, ...) epoxy_glUniformMatrix3fv(::vt::gl::counting::uniform(l), __VA_ARGS__)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv(l, ...) epoxy_glUniformMatrix4fv(::vt::gl::counting::uniform(l), __VA_ARGS__)

// Draws.
#undef glDrawArrays
#define glDrawArrays(...) VT_GL_KIND(draws, glDrawArrays, __VA_ARGS__)
#undef glDrawArraysInstanced
// One draw however many copies it makes, so batching copies shows as a lower count.
#define glDrawArraysInstanced(...) VT_GL_KIND(draws, glDrawArraysInstanced, __VA_ARGS__)
#undef glClear
// Enters the total only: a clear is neither a draw nor a state change here.
#define glClear(...) VT_GL_PLAIN(glClear, __VA_ARGS__)

// Bindings.
#undef glUseProgram
// Counts calls, not real changes: selecting the program already in use adds one as well.
#define glUseProgram(...) VT_GL_KIND(programSwitches, glUseProgram, __VA_ARGS__)
#undef glBindTexture
#define glBindTexture(...) VT_GL_KIND(textureBinds, glBindTexture, __VA_ARGS__)
#undef glActiveTexture
// Choosing the unit is a state change, so binding a picture on another unit adds one here and one
// to textureBinds.
#define glActiveTexture(...) VT_GL_KIND(stateChanges, glActiveTexture, __VA_ARGS__)
#undef glBindVertexArray
#define glBindVertexArray(...) VT_GL_KIND(vertexArrayBinds, glBindVertexArray, __VA_ARGS__)
#undef glBindBuffer
// Buffer binds have no counter of their own and show only in glCalls.
#define glBindBuffer(...) VT_GL_PLAIN(glBindBuffer, __VA_ARGS__)

// State.
#undef glEnable
#define glEnable(...) VT_GL_KIND(stateChanges, glEnable, __VA_ARGS__)
#undef glDisable
#define glDisable(...) VT_GL_KIND(stateChanges, glDisable, __VA_ARGS__)
#undef glDepthMask
#define glDepthMask(...) VT_GL_KIND(stateChanges, glDepthMask, __VA_ARGS__)
#undef glColorMask
#define glColorMask(...) VT_GL_KIND(stateChanges, glColorMask, __VA_ARGS__)
#undef glDepthFunc
#define glDepthFunc(...) VT_GL_KIND(stateChanges, glDepthFunc, __VA_ARGS__)
#undef glDepthRange
#define glDepthRange(...) VT_GL_KIND(stateChanges, glDepthRange, __VA_ARGS__)
#undef glDepthRangef
// Desktop GL's glDepthRange takes doubles and ES offers only this float form; wrapping both keeps
// the count the same on either.
#define glDepthRangef(...) VT_GL_KIND(stateChanges, glDepthRangef, __VA_ARGS__)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate(...) VT_GL_KIND(stateChanges, glBlendFuncSeparate, __VA_ARGS__)
#undef glCullFace
#define glCullFace(...) VT_GL_KIND(stateChanges, glCullFace, __VA_ARGS__)
#undef glFrontFace
#define glFrontFace(...) VT_GL_KIND(stateChanges, glFrontFace, __VA_ARGS__)
#undef glViewport
#define glViewport(...) VT_GL_KIND(stateChanges, glViewport, __VA_ARGS__)
#undef glScissor
#define glScissor(...) VT_GL_KIND(stateChanges, glScissor, __VA_ARGS__)
#undef glClearColor
#define glClearColor(...) VT_GL_KIND(stateChanges, glClearColor, __VA_ARGS__)
#undef glPixelStorei
#define glPixelStorei(...) VT_GL_KIND(stateChanges, glPixelStorei, __VA_ARGS__)
#undef glTexParameteri
// Counted with the state changes although the setting belongs to the bound texture object.
#define glTexParameteri(...) VT_GL_KIND(stateChanges, glTexParameteri, __VA_ARGS__)
#undef glVertexAttribPointer
#define glVertexAttribPointer(...) VT_GL_PLAIN(glVertexAttribPointer, __VA_ARGS__)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor(...) VT_GL_PLAIN(glVertexAttribDivisor, __VA_ARGS__)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray(...) VT_GL_PLAIN(glEnableVertexAttribArray, __VA_ARGS__)

// Uploads, counted by the bytes they carry.
#undef glBufferData
// size appears twice in the expansion and is evaluated twice, even with counting off, so pass no
// expression with side effects such as n++.
#define glBufferData(t, size, ...) \
    (::vt::gl::counting::add(&::vt::gl::FrameCounters::bytesUploaded, (size)), epoxy_glBufferData(t, size, __VA_ARGS__))
#undef glBufferSubData
// Only the part being replaced is counted; the offset o plays no role.
#define glBufferSubData(t, o, size, ...)                                           \
    (::vt::gl::counting::add(&::vt::gl::FrameCounters::bytesUploaded, (size)), \
     epoxy_glBufferSubData(t, o, size, __VA_ARGS__))
#undef glTexImage2D
// The size comes from format, the layout of the pixels handed over, and not from inner, the layout
// GL stores. format, w and h are each evaluated twice.
#define glTexImage2D(t, level, inner, w, h, border, format, ...)                                                  \
    (::vt::gl::counting::add(&::vt::gl::FrameCounters::bytesUploaded, ::vt::gl::counting::texelBytes(format, w, h)), \
     epoxy_glTexImage2D(t, level, inner, w, h, border, format, __VA_ARGS__))
#undef glTexSubImage2D
// Counts just the updated rectangle: 64 x 16 in GL_RED adds 1024 bytes.
#define glTexSubImage2D(t, level, x, y, w, h, format, ...)                                                        \
    (::vt::gl::counting::add(&::vt::gl::FrameCounters::bytesUploaded, ::vt::gl::counting::texelBytes(format, w, h)), \
     epoxy_glTexSubImage2D(t, level, x, y, w, h, format, __VA_ARGS__))
#undef glGenerateMipmap
// GL makes the smaller levels from the texture it already holds, so no bytes are added.
#define glGenerateMipmap(...) VT_GL_PLAIN(glGenerateMipmap, __VA_ARGS__)

// The world's own picture when it is drawn smaller than the screen, and its scaling.
#undef glGenFramebuffers
#define glGenFramebuffers(...) VT_GL_PLAIN(glGenFramebuffers, __VA_ARGS__)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers(...) VT_GL_PLAIN(glDeleteFramebuffers, __VA_ARGS__)
#undef glBindFramebuffer
#define glBindFramebuffer(...) VT_GL_PLAIN(glBindFramebuffer, __VA_ARGS__)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D(...) VT_GL_PLAIN(glFramebufferTexture2D, __VA_ARGS__)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer(...) VT_GL_PLAIN(glFramebufferRenderbuffer, __VA_ARGS__)
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus(...) VT_GL_PLAIN(glCheckFramebufferStatus, __VA_ARGS__)
#undef glGenRenderbuffers
#define glGenRenderbuffers(...) VT_GL_PLAIN(glGenRenderbuffers, __VA_ARGS__)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers(...) VT_GL_PLAIN(glDeleteRenderbuffers, __VA_ARGS__)
#undef glBindRenderbuffer
#define glBindRenderbuffer(...) VT_GL_PLAIN(glBindRenderbuffer, __VA_ARGS__)
#undef glRenderbufferStorage
#define glRenderbufferStorage(...) VT_GL_PLAIN(glRenderbufferStorage, __VA_ARGS__)
#undef glBlitFramebuffer
// Copies pixels without being a draw, so scaling a picture this way leaves draws unchanged.
#define glBlitFramebuffer(...) VT_GL_PLAIN(glBlitFramebuffer, __VA_ARGS__)
#undef glGetFramebufferAttachmentParameteriv
#define glGetFramebufferAttachmentParameteriv(...) VT_GL_PLAIN(glGetFramebufferAttachmentParameteriv, __VA_ARGS__)

// Creating, deleting, asking and synchronising.
#undef glGenVertexArrays
#define glGenVertexArrays(...) VT_GL_PLAIN(glGenVertexArrays, __VA_ARGS__)
#undef glGenBuffers
#define glGenBuffers(...) VT_GL_PLAIN(glGenBuffers, __VA_ARGS__)
#undef glGenTextures
#define glGenTextures(...) VT_GL_PLAIN(glGenTextures, __VA_ARGS__)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays(...) VT_GL_PLAIN(glDeleteVertexArrays, __VA_ARGS__)
#undef glDeleteBuffers
#define glDeleteBuffers(...) VT_GL_PLAIN(glDeleteBuffers, __VA_ARGS__)
#undef glDeleteTextures
#define glDeleteTextures(...) VT_GL_PLAIN(glDeleteTextures, __VA_ARGS__)
#undef glDeleteProgram
#define glDeleteProgram(...) VT_GL_PLAIN(glDeleteProgram, __VA_ARGS__)
#undef glDeleteShader
#define glDeleteShader(...) VT_GL_PLAIN(glDeleteShader, __VA_ARGS__)
#undef glCreateShader
// The new handle comes through the comma expression, so it can initialise a variable directly.
#define glCreateShader(...) VT_GL_PLAIN(glCreateShader, __VA_ARGS__)
#undef glShaderSource
#define glShaderSource(...) VT_GL_PLAIN(glShaderSource, __VA_ARGS__)
#undef glCompileShader
#define glCompileShader(...) VT_GL_PLAIN(glCompileShader, __VA_ARGS__)
#undef glGetShaderiv
#define glGetShaderiv(...) VT_GL_PLAIN(glGetShaderiv, __VA_ARGS__)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog(...) VT_GL_PLAIN(glGetShaderInfoLog, __VA_ARGS__)
#undef glCreateProgram
#define glCreateProgram(...) VT_GL_PLAIN(glCreateProgram, __VA_ARGS__)
#undef glAttachShader
#define glAttachShader(...) VT_GL_PLAIN(glAttachShader, __VA_ARGS__)
#undef glLinkProgram
#define glLinkProgram(...) VT_GL_PLAIN(glLinkProgram, __VA_ARGS__)
#undef glReleaseShaderCompiler
// With no arguments to forward, the name goes in alone and __VA_ARGS__ is empty, giving
// epoxy_glReleaseShaderCompiler().
#define glReleaseShaderCompiler() VT_GL_PLAIN(glReleaseShaderCompiler)
#undef glGetProgramiv
#define glGetProgramiv(...) VT_GL_PLAIN(glGetProgramiv, __VA_ARGS__)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog(...) VT_GL_PLAIN(glGetProgramInfoLog, __VA_ARGS__)
#undef glGetUniformLocation
// Returns -1 for a name the linked program does not use; setting that location later is what
// uniformsToMissing records.
#define glGetUniformLocation(...) VT_GL_PLAIN(glGetUniformLocation, __VA_ARGS__)
#undef glGetString
#define glGetString(...) VT_GL_PLAIN(glGetString, __VA_ARGS__)
#undef glReadPixels
// Data travels back from GL here, so bytesUploaded stays as it is.
#define glReadPixels(...) VT_GL_PLAIN(glReadPixels, __VA_ARGS__)
#undef glFlush
#define glFlush() VT_GL_PLAIN(glFlush)
#undef glFinish
#define glFinish() VT_GL_PLAIN(glFinish)
#undef glGenQueries
#define glGenQueries(...) VT_GL_PLAIN(glGenQueries, __VA_ARGS__)
#undef glDeleteQueries
#define glDeleteQueries(...) VT_GL_PLAIN(glDeleteQueries, __VA_ARGS__)
#undef glBeginQuery
#define glBeginQuery(...) VT_GL_PLAIN(glBeginQuery, __VA_ARGS__)
#undef glEndQuery
#define glEndQuery(...) VT_GL_PLAIN(glEndQuery, __VA_ARGS__)
#undef glGetQueryObjectuiv
// Each call counts, so polling for a result in a loop adds one per turn.
#define glGetQueryObjectuiv(...) VT_GL_PLAIN(glGetQueryObjectuiv, __VA_ARGS__)
