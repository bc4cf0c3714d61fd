// A linked GLSL ES 3.00 program from vertex and fragment source (without the #version line, which
// comes first, then `defines`, so one source builds several variants); a compile or link failure is
// logged with the driver's message and leaves id 0, which the renderer skips.
#pragma once

#include <GLES3/gl3.h>

namespace engine {

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    const char* defines = "");

}  // namespace engine
