#pragma once

// The GL ES 3 entry points the device calls: through libepoxy on the desktop and headless
// (it finds them in whichever context is current), straight from the browser's WebGL 2 in
// the web build, where every call the device makes exists.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
