#pragma once

// The GL entry points the renderer calls. On the desktop libepoxy finds them in whichever GL the
// window got (desktop GL 3.3 or OpenGL ES 3.0); on the web they are OpenGL ES 3.0's own functions,
// which the page implements on WebGL2 (web/gl.js). The renderer keeps to what both offer.
#if defined(__wasm__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace br {

/// Whether the context is desktop GL rather than OpenGL ES / WebGL2.
inline bool glIsDesktop() {
#if defined(__wasm__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace br
