#pragma once
// OpenGL 3.3 core entry points. Debian's GL is GLVND: libOpenGL exports every core function and
// forwards each call to whichever context is current, whether EGL or SDL (GLX/EGL) made it. So
// the prototypes are declared directly and linked, and no loader table is needed.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
