// GLEntryPoints.h: the one table of OpenGL entry points of the GL backend; the only place GL functions are
// named. Every call goes through GL_CALL, which counts it; a log switch prints each call's name.
#pragma once

#include <cstdint>

#include "windef.h" // before the GL headers, which leave its calling-convention macros as they are

// Declares a table of OpenGL function pointers from a single macro list, so that a function's
// type, look-up and stub cannot drift apart. The list applies a macro X to each row: the struct
// expands it into members, and Load and LoadNull expand it again to fill them. Callers reach a
// pointer through GL_CALL, which uses the counter and log flag kept in the same table. Load or
// LoadNull has to run before the first call, because the pointers start out null. A new function
// needs one new row; GL_CALL on a name without a row does not compile.
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

namespace detail
{
// X(return type, name, parameter list)
#define D3D9_GL_FUNCTIONS(X)                                                                                           \
    X(void, glActiveTexture, (GLenum))                                                                                 \
    X(void, glAttachShader, (GLuint, GLuint))                                                                          \
    X(void, glBeginQuery, (GLenum, GLuint))                                                                            \
    X(void, glBindAttribLocation, (GLuint, GLuint, const GLchar*))                                                     \
    X(void, glAlphaFunc, (GLenum, GLfloat))                                                                            \
    X(void, glBindFramebuffer, (GLenum, GLuint))                                                                       \
    X(void, glBindBuffer, (GLenum, GLuint))                                                                            \
    X(void, glBindBufferBase, (GLenum, GLuint, GLuint))                                                                \
    X(void, glBindRenderbuffer, (GLenum, GLuint))                                                                      \
    X(void, glBindTexture, (GLenum, GLuint))                                                                           \
    X(void, glBlendColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                                        \
    X(void, glBlendEquationSeparate, (GLenum, GLenum))                                                                 \
    X(void, glBlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                                                     \
    X(void, glBlitFramebuffer, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum))           \
    X(void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                                   \
    X(void, glBufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                                              \
    X(GLenum, glCheckFramebufferStatus, (GLenum))                                                                      \
    X(void, glClear, (GLbitfield))                                                                                     \
    X(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                                        \
    X(void, glClearDepth, (GLdouble))                                                                                  \
    X(void, glClearStencil, (GLint))                                                                                   \
    X(GLenum, glClientWaitSync, (GLsync, GLbitfield, GLuint64))                                                        \
    X(void, glClientActiveTexture, (GLenum))                                                                           \
    X(void, glClipControl, (GLenum, GLenum))                                                                           \
    X(void, glClipPlane, (GLenum, const GLdouble*))                                                                    \
    X(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat))                                                           \
    X(void, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                                 \
    X(void, glColorMaterial, (GLenum, GLenum))                                                                         \
    X(void, glColorPointer, (GLint, GLenum, GLsizei, const void*))                                                     \
    X(void, glCompileShader, (GLuint))                                                                                 \
    X(void, glCompressedTexImage2D, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*))            \
    X(GLuint, glCreateProgram, ())                                                                                     \
    X(GLuint, glCreateShader, (GLenum))                                                                                \
    X(void, glCullFace, (GLenum))                                                                                      \
    X(void, glDeleteBuffers, (GLsizei, const GLuint*))                                                                 \
    X(void, glDeleteFramebuffers, (GLsizei, const GLuint*))                                                            \
    X(void, glDeleteProgram, (GLuint))                                                                                 \
    X(void, glDeleteQueries, (GLsizei, const GLuint*))                                                                 \
    X(void, glDeleteRenderbuffers, (GLsizei, const GLuint*))                                                           \
    X(void, glDeleteShader, (GLuint))                                                                                  \
    X(void, glDeleteSync, (GLsync))                                                                                    \
    X(void, glDeleteTextures, (GLsizei, const GLuint*))                                                                \
    X(void, glDepthFunc, (GLenum))                                                                                     \
    X(void, glDepthMask, (GLboolean))                                                                                  \
    X(void, glDepthRange, (GLdouble, GLdouble))                                                                        \
    X(void, glDisable, (GLenum))                                                                                       \
    X(void, glDisableClientState, (GLenum))                                                                            \
    X(void, glDisableVertexAttribArray, (GLuint))                                                                      \
    X(void, glDrawArrays, (GLenum, GLint, GLsizei))                                                                    \
    X(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                                                    \
    X(void, glEnable, (GLenum))                                                                                        \
    X(void, glEnableClientState, (GLenum))                                                                             \
    X(void, glEnableVertexAttribArray, (GLuint))                                                                       \
    X(void, glEndQuery, (GLenum))                                                                                      \
    X(GLsync, glFenceSync, (GLenum, GLbitfield))                                                                       \
    X(void, glFinish, ())                                                                                              \
    X(void, glFlush, ())                                                                                               \
    X(void, glFogf, (GLenum, GLfloat))                                                                                 \
    X(void, glFogfv, (GLenum, const GLfloat*))                                                                         \
    X(void, glFogi, (GLenum, GLint))                                                                                   \
    X(void, glFramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                                               \
    X(void, glFramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                                           \
    X(void, glFrontFace, (GLenum))                                                                                     \
    X(void, glGenFramebuffers, (GLsizei, GLuint*))                                                                     \
    X(void, glGenQueries, (GLsizei, GLuint*))                                                                          \
    X(void, glGenBuffers, (GLsizei, GLuint*))                                                                          \
    X(void, glGenRenderbuffers, (GLsizei, GLuint*))                                                                    \
    X(void, glGenTextures, (GLsizei, GLuint*))                                                                         \
    X(GLenum, glGetError, ())                                                                                          \
    X(void, glGetIntegerv, (GLenum, GLint*))                                                                           \
    X(void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                                 \
    X(void, glGetProgramiv, (GLuint, GLenum, GLint*))                                                                  \
    X(void, glGetQueryObjectuiv, (GLuint, GLenum, GLuint*))                                                            \
    X(void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                                  \
    X(void, glGetShaderiv, (GLuint, GLenum, GLint*))                                                                   \
    X(GLint, glGetUniformLocation, (GLuint, const GLchar*))                                                            \
    X(void, glLightModelfv, (GLenum, const GLfloat*))                                                                  \
    X(void, glLightModeli, (GLenum, GLint))                                                                            \
    X(void, glLightf, (GLenum, GLenum, GLfloat))                                                                       \
    X(void, glLightfv, (GLenum, GLenum, const GLfloat*))                                                               \
    X(void, glLinkProgram, (GLuint))                                                                                   \
    X(void, glLoadIdentity, ())                                                                                        \
    X(void, glLoadMatrixf, (const GLfloat*))                                                                           \
    X(void, glMaterialf, (GLenum, GLenum, GLfloat))                                                                    \
    X(void, glMaterialfv, (GLenum, GLenum, const GLfloat*))                                                            \
    X(void, glMatrixMode, (GLenum))                                                                                    \
    X(void, glNormalPointer, (GLenum, GLsizei, const void*))                                                           \
    X(void, glPixelStorei, (GLenum, GLint))                                                                            \
    X(void, glPointSize, (GLfloat))                                                                                    \
    X(void, glPointParameterf, (GLenum, GLfloat))                                                                      \
    X(void, glPointParameterfv, (GLenum, const GLfloat*))                                                              \
    X(void, glPolygonMode, (GLenum, GLenum))                                                                           \
    X(void, glPolygonOffset, (GLfloat, GLfloat))                                                                       \
    X(void, glProgramUniform1i, (GLuint, GLint, GLint))                                                                \
    X(void, glProgramUniform4fv, (GLuint, GLint, GLsizei, const GLfloat*))                                             \
    X(void, glProgramUniform4iv, (GLuint, GLint, GLsizei, const GLint*))                                               \
    X(void, glProgramUniformMatrix4fv, (GLuint, GLint, GLsizei, GLboolean, const GLfloat*))                            \
    X(void, glProvokingVertex, (GLenum))                                                                               \
    X(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                                     \
    X(void, glRenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                                                 \
    X(void, glScissor, (GLint, GLint, GLsizei, GLsizei))                                                               \
    X(void, glSecondaryColorPointer, (GLint, GLenum, GLsizei, const void*))                                            \
    X(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                                     \
    X(void, glShadeModel, (GLenum))                                                                                    \
    X(void, glStencilFuncSeparate, (GLenum, GLenum, GLint, GLuint))                                                    \
    X(void, glStencilMaskSeparate, (GLenum, GLuint))                                                                   \
    X(void, glStencilOpSeparate, (GLenum, GLenum, GLenum, GLenum))                                                     \
    X(void, glTexCoordPointer, (GLint, GLenum, GLsizei, const void*))                                                  \
    X(void, glTexEnvf, (GLenum, GLenum, GLfloat))                                                                      \
    X(void, glTexEnvfv, (GLenum, GLenum, const GLfloat*))                                                              \
    X(void, glTexEnvi, (GLenum, GLenum, GLint))                                                                        \
    X(void, glTexGenfv, (GLenum, GLenum, const GLfloat*))                                                              \
    X(void, glTexGeni, (GLenum, GLenum, GLint))                                                                        \
    X(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))                \
    X(void, glTexImage3D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))       \
    X(void, glTexParameterf, (GLenum, GLenum, GLfloat))                                                                \
    X(void, glTexParameterfv, (GLenum, GLenum, const GLfloat*))                                                        \
    X(void, glTexParameteri, (GLenum, GLenum, GLint))                                                                  \
    X(void, glUniform4fv, (GLint, GLsizei, const GLfloat*))                                                            \
    X(void, glUseProgram, (GLuint))                                                                                    \
    X(void, glVertexPointer, (GLint, GLenum, GLsizei, const void*))                                                    \
    X(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))                           \
    X(void, glViewport, (GLint, GLint, GLsizei, GLsizei))

// Holds one pointer per row of the list, with a counter and log flag of its own, so a copy would
// count separately. When Load returns false the table is partly filled: names that were not found
// are null, the others are set. After LoadNull no pointer is null, but results are only zeros:
// glGetError reports no error, glCreateShader gives 0, and output arguments stay unwritten, so a
// variable passed to glGenTextures keeps its earlier value. uiCalls is a plain integer without
// locking, so a table must not be called through from two threads at once.
struct GLEntryPoints
{
// Turns a row into a data member: X(GLenum, glCheckFramebufferStatus, (GLenum)) becomes
// GLenum(*glCheckFramebufferStatus)(GLenum) = nullptr. The parameter list in a row carries its own
// parentheses, which keep its commas from splitting the macro argument and also serve as the
// parentheses of the pointer type. The member has the same name as the GL function, so inside Load
// and LoadNull the bare name means the member, even where a GL header declares a global function
// of that name.
#define D3D9_GL_MEMBER(ret, name, params) ret(*name) params = nullptr;
    // No semicolon follows, because the macro body ends each member with its own. The null
    // initialisers let Load's result be checked pointer by pointer and keep an unfilled table from
    // holding indeterminate addresses. Members are laid out in row order, but Load and LoadNull
    // assign them by name, so the order of rows has no meaning. Adding or removing a row does move
    // uiCalls and bLog, which come after the pointers, so all code that includes this header has
    // to be rebuilt together.
    D3D9_GL_FUNCTIONS(D3D9_GL_MEMBER)
#undef D3D9_GL_MEMBER

    uint64_t uiCalls = 0; // calls made through GL_CALL
    // Load sets this from the environment, and only the exact text 1 turns it on: 0, true or an
    // unset variable all give false. It is assigned after the look-ups, whether or not they all
    // succeeded. LoadNull leaves it alone, so a table filled only with stubs stays silent by
    // default, while one that went through Load first goes on printing if the switch was on.
    // GL_CALL tests the flag at each use, so a change made in code takes effect with the next
    // call.
    bool bLog = false;    // print each call's name (TALUVESTA_D3D9_GL_LOG=1)

    // Resolves every entry point through the context's look-up; false when one is missing.
    bool Load(void* (*pfnGetProc)(const char*));
    // Replaces every entry point by a stub that does nothing (and answers 0): measures the layer alone.
    void LoadNull();
};

// Writes one line to stderr, such as GL: glClear, without the arguments or the result of the call.
// GL_CALL runs it before the GL function itself, so if the process dies inside a driver call, the
// last line names that call. It does not test bLog, so calling it directly prints regardless of
// the switch. The name is printed with %s and must be a valid string; GL_CALL passes a literal
// made from the member's name. Being an ordinary function, it spares users of the macro the stdio
// header.
void GLLogCall(const char* pcName);
} // namespace detail

// Yields the function pointer, and the argument list written after the macro makes the call. With
// uiCalls at 41, GL_CALL(kGL, glFlush)() sets it to 42, logs if asked, then calls; the commas fix
// that order. The outer parentheses make the whole expression the callee, and (void)0 matches the
// void type of GLLogCall. The table argument is expanded three times, so it must be modifiable and
// free of side effects. Under C++17 the callee is evaluated before its arguments, so a GL_CALL
// nested among them is counted and logged after the outer one, although it executes first.
#define GL_CALL(table, name) (++(table).uiCalls, (table).bLog ? ::detail::GLLogCall(#name) : (void)0, (table).name)
