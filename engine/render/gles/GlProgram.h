// A linked GLSL ES 3.00 program from vertex and fragment source (without the #version line, which
// comes first, then `defines`, so one source builds several variants); a compile or link failure is
// logged with the driver's message and leaves id 0, which the renderer skips.
//
// Built in two steps: StartProgram hands the sources to the driver and asks for nothing back, and
// FinishProgram asks whether it linked. A browser builds programs in its GPU process, and every
// question waits for that process: start every variant first, finish them once other work is done.
#pragma once

#include <GLES3/gl3.h>

namespace engine {

GLuint StartProgram(const char* vertexSource, const char* fragmentSource, const char* defines = "");
// The started program, or 0 (logged under `name`, the program deleted) when it did not build.
GLuint FinishProgram(const char* name, GLuint program);

}  // namespace engine
