// In the browser the renderer runs on WebGL 2, whose functions the toolchain links directly:
// this stands where the desktop build's function loader is.
#pragma once

#include <GLES3/gl3.h>
