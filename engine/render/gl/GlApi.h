// The GL entry points: libepoxy on the desktop, Emscripten's WebGL 2 (GLES 3.0) in a browser.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <emscripten/html5_webgl.h>

#include <cstring>

inline void glClearDepth(double d) { glClearDepthf(static_cast<float>(d)); }

// The two epoxy queries the renderer asks, answered for a WebGL 2 context. The page does not
// turn on every extension the browser offers when the context is made (it cost the start-up
// a round trip each); asking for one here turns it on.
inline bool epoxy_is_desktop_gl() { return false; }
inline bool epoxy_has_gl_extension(const char* name) {
    if (std::strncmp(name, "GL_", 3) == 0) name += 3;
    return emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), name);
}
#else
#include <epoxy/gl.h>
#endif
