// The GL entry points: libepoxy on the desktop, Emscripten's WebGL 2 (GLES 3.0) in a browser.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

inline void glClearDepth(double d) { glClearDepthf(static_cast<float>(d)); }

// The two epoxy queries the renderer asks, answered for a WebGL 2 context.
inline bool epoxy_is_desktop_gl() { return false; }
inline bool epoxy_has_gl_extension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}
#else
#include <epoxy/gl.h>
#endif
