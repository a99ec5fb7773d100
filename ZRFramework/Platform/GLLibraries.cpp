// The OpenGL renderer's libraries, loaded when the renderer first calls into them rather than
// when the program starts: a start that draws with cairo (every start of the editor) maps no GL
// library at all. Each function the program calls is defined here under its own name and passes
// the call on to the library, which is opened (with everything it needs) at the first call of
// any of its functions:
//   libGL.so.1    the GL functions and GLX
//   libEGL.so.1   EGL (windowless contexts)
//   libGLU.so.1   the tessellator and image scaling
// Nothing but this file names the libraries: the libraries that link the renderer do not link
// them.
//
// A library that cannot be opened, or a function it lacks, is reported once on standard error;
// the calls then do nothing and answer zero (no display, no configuration, no context, no list,
// GL_FALSE), which the contexts already take as the failure it is: the renderer reports that it
// could not choose a pixel format or make a context.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <GL/glx.h>

#include "ZRFramework/Platform/SharedLibrary.h"

namespace {

using ZR::Platform::FindLinkedLibraryEntry;
using ZR::Platform::OpenLinkedLibrary;

// Opened once, by whichever thread calls first (function-local statics start thread-safely).
// Global, as linking would have made them: the drivers that the libraries load in turn expect to
// find their symbols.
void *Open(const char *file) { return OpenLinkedLibrary(file, true, "OpenGL"); }

void *Resolve(void *library, const char *file, const char *name) {
  return FindLinkedLibraryEntry(library, file, name, "OpenGL");
}

void *ResolveGL(const char *name) {
  static void *const library = Open("libGL.so.1");
  return Resolve(library, "libGL.so.1", name);
}
void *ResolveEGL(const char *name) {
  static void *const library = Open("libEGL.so.1");
  return Resolve(library, "libEGL.so.1", name);
}
void *ResolveGLU(const char *name) {
  static void *const library = Open("libGLU.so.1");
  return Resolve(library, "libGLU.so.1", name);
}

}  // namespace

// Return type, name, parameters and the arguments that pass them on, as the headers declare them.
#define ZR_GL_FUNCTIONS(X) \
  X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
  X(void, glBegin, (GLenum mode), (mode)) \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture)) \
  X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
  X(void, glCallList, (GLuint list), (list)) \
  X(GLenum, glCheckFramebufferStatus, (GLenum target), (target)) \
  X(void, glClear, (GLbitfield mask), (mask)) \
  X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
  X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, glCopyPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type), (x, y, width, height, type)) \
  X(void, glCopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
  X(void, glDeleteLists, (GLuint list, GLsizei range), (list, range)) \
  X(void, glDeleteTextures, (GLsizei n, const GLuint *textures), (n, textures)) \
  X(void, glDisable, (GLenum cap), (cap)) \
  X(void, glDisableClientState, (GLenum cap), (cap)) \
  X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
  X(void, glDrawBuffer, (GLenum mode), (mode)) \
  X(void, glEnable, (GLenum cap), (cap)) \
  X(void, glEnableClientState, (GLenum cap), (cap)) \
  X(void, glEnd, (), ()) \
  X(void, glEndList, (), ()) \
  X(void, glFinish, (), ()) \
  X(void, glFlush, (), ()) \
  X(void, glFramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
  X(void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
  X(GLuint, glGenLists, (GLsizei range), (range)) \
  X(void, glGenTextures, (GLsizei n, GLuint *textures), (n, textures)) \
  X(GLenum, glGetError, (), ()) \
  X(void, glGetFloatv, (GLenum pname, GLfloat *params), (pname, params)) \
  X(void, glGetIntegerv, (GLenum pname, GLint *params), (pname, params)) \
  X(const GLubyte *, glGetString, (GLenum name), (name)) \
  X(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint *params), (target, level, pname, params)) \
  X(void, glHint, (GLenum target, GLenum mode), (target, mode)) \
  X(GLboolean, glIsEnabled, (GLenum cap), (cap)) \
  X(GLboolean, glIsFramebuffer, (GLuint framebuffer), (framebuffer)) \
  X(GLboolean, glIsList, (GLuint list), (list)) \
  X(GLboolean, glIsTexture, (GLuint texture), (texture)) \
  X(void, glLineWidth, (GLfloat width), (width)) \
  X(void, glLoadIdentity, (), ()) \
  X(void, glMatrixMode, (GLenum mode), (mode)) \
  X(void, glNewList, (GLuint list, GLenum mode), (list, mode)) \
  X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
  X(void, glPopAttrib, (), ()) \
  X(void, glPopMatrix, (), ()) \
  X(void, glPushAttrib, (GLbitfield mask), (mask)) \
  X(void, glPushMatrix, (), ()) \
  X(void, glRasterPos4d, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w)) \
  X(void, glReadBuffer, (GLenum mode), (mode)) \
  X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels), (x, y, width, height, format, type, pixels)) \
  X(void, glRectf, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2)) \
  X(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, glShadeModel, (GLenum mode), (mode)) \
  X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
  X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid *pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
  X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, glTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid *pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
  X(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
  X(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, glVertex2d, (GLdouble x, GLdouble y), (x, y)) \
  X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y)) \
  X(void, glVertex3dv, (const GLdouble *v), (v)) \
  X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr), (size, type, stride, ptr)) \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(GLXFBConfig *, glXChooseFBConfig, (Display *dpy, int screen, const int *attribList, int *nitems), (dpy, screen, attribList, nitems)) \
  X(GLXContext, glXCreateNewContext, (Display *dpy, GLXFBConfig config, int renderType, GLXContext shareList, int direct), (dpy, config, renderType, shareList, direct)) \
  X(void, glXDestroyContext, (Display *dpy, GLXContext ctx), (dpy, ctx)) \
  X(GLXContext, glXGetCurrentContext, (), ()) \
  X(int, glXGetFBConfigAttrib, (Display *dpy, GLXFBConfig config, int attribute, int *value), (dpy, config, attribute, value)) \
  X(int, glXMakeCurrent, (Display *dpy, GLXDrawable drawable, GLXContext ctx), (dpy, drawable, ctx)) \
  X(const char *, glXQueryExtensionsString, (Display *dpy, int screen), (dpy, screen)) \
  X(void, glXSwapBuffers, (Display *dpy, GLXDrawable drawable), (dpy, drawable))

#define ZR_EGL_FUNCTIONS(X) \
  X(EGLBoolean, eglBindAPI, (EGLenum api), (api)) \
  X(EGLBoolean, eglChooseConfig, (EGLDisplay dpy, const EGLint *attrib_list, EGLConfig *configs, EGLint config_size, EGLint *num_config), (dpy, attrib_list, configs, config_size, num_config)) \
  X(EGLContext, eglCreateContext, (EGLDisplay dpy, EGLConfig config, EGLContext share_context, const EGLint *attrib_list), (dpy, config, share_context, attrib_list)) \
  X(EGLBoolean, eglDestroyContext, (EGLDisplay dpy, EGLContext ctx), (dpy, ctx)) \
  X(EGLContext, eglGetCurrentContext, (), ()) \
  X(EGLint, eglGetError, (), ()) \
  X(__eglMustCastToProperFunctionPointerType, eglGetProcAddress, (const char *procname), (procname)) \
  X(EGLBoolean, eglInitialize, (EGLDisplay dpy, EGLint *major, EGLint *minor), (dpy, major, minor)) \
  X(EGLBoolean, eglMakeCurrent, (EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx), (dpy, draw, read, ctx)) \
  X(const char *, eglQueryString, (EGLDisplay dpy, EGLint name), (dpy, name))

#define ZR_GLU_FUNCTIONS(X) \
  X(GLint, gluBuild2DMipmaps, (GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type, const void *data), (target, internalFormat, width, height, format, type, data)) \
  X(GLUtesselator*, gluNewTess, (), ()) \
  X(void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top), (left, right, bottom, top)) \
  X(GLint, gluScaleImage, (GLenum format, GLsizei wIn, GLsizei hIn, GLenum typeIn, const void *dataIn, GLsizei wOut, GLsizei hOut, GLenum typeOut, GLvoid* dataOut), (format, wIn, hIn, typeIn, dataIn, wOut, hOut, typeOut, dataOut)) \
  X(void, gluTessBeginContour, (GLUtesselator* tess), (tess)) \
  X(void, gluTessBeginPolygon, (GLUtesselator* tess, GLvoid* data), (tess, data)) \
  X(void, gluTessCallback, (GLUtesselator* tess, GLenum which, _GLUfuncptr CallBackFunc), (tess, which, CallBackFunc)) \
  X(void, gluTessEndContour, (GLUtesselator* tess), (tess)) \
  X(void, gluTessEndPolygon, (GLUtesselator* tess), (tess)) \
  X(void, gluTessNormal, (GLUtesselator* tess, GLdouble valueX, GLdouble valueY, GLdouble valueZ), (tess, valueX, valueY, valueZ)) \
  X(void, gluTessProperty, (GLUtesselator* tess, GLenum which, GLdouble data), (tess, which, data)) \
  X(void, gluTessVertex, (GLUtesselator* tess, GLdouble *location, GLvoid* data), (tess, location, data))

#define ZR_DEFINE_LOADED_FUNCTION(resolve, result, name, parameters, arguments)          \
  extern "C" result name parameters {                                                      \
    using Result = result;                                                                 \
    using Function = Result(*) parameters;                                                 \
    static const Function function = reinterpret_cast<Function>(resolve(#name));           \
    if (function == nullptr) return Result();                                              \
    return function arguments;                                                             \
  }
#define ZR_DEFINE_GL(result, name, parameters, arguments) \
  ZR_DEFINE_LOADED_FUNCTION(ResolveGL, result, name, parameters, arguments)
#define ZR_DEFINE_EGL(result, name, parameters, arguments) \
  ZR_DEFINE_LOADED_FUNCTION(ResolveEGL, result, name, parameters, arguments)
#define ZR_DEFINE_GLU(result, name, parameters, arguments) \
  ZR_DEFINE_LOADED_FUNCTION(ResolveGLU, result, name, parameters, arguments)

ZR_GL_FUNCTIONS(ZR_DEFINE_GL)
ZR_EGL_FUNCTIONS(ZR_DEFINE_EGL)
ZR_GLU_FUNCTIONS(ZR_DEFINE_GLU)
