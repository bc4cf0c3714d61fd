/*
 * Builds a GL program in two halves, so that results are asked for late. The first compiles,
 * attaches and links without reading a status; the second reads the link status and only on
 * failure goes back to the attached shaders for their logs. The program id is all that passes
 * between them.
 */
#include "engine/render/gles/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating null; an empty log reports 0 and still gets a
    // one-character buffer.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

// Attached and flagged for deletion: it goes with the program, and its log stays readable till then.
void AttachCompiled(GLuint program, GLenum kind, const char* defines, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // GL joins the three strings in order, each read up to its null; #version has to precede the
    // defines and the code.
    const char* parts[] = {"#version 300 es\n", defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

// Logs each attached shader that did not compile; false when all did.
bool ReportCompileErrors(const char* name, GLuint program) {
    GLuint shaders[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    bool reported = false;
    for (GLsizei i = 0; i < count; ++i) {
        GLint ok = 0, kind = 0;
        glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
        if (ok) continue;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &kind);
        Log::Error("shader {0} ({1}) does not compile: {2}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   InfoLog(shaders[i], false));
        reported = true;
    }
    return reported;
}

}  // namespace

GLuint StartProgram(const char* vertexSource, const char* fragmentSource, const char* defines) {
    const GLuint program = glCreateProgram();
    AttachCompiled(program, GL_VERTEX_SHADER, defines, vertexSource);
    AttachCompiled(program, GL_FRAGMENT_SHADER, defines, fragmentSource);
    glLinkProgram(program);
    return program;
}

GLuint FinishProgram(const char* name, GLuint program) {
    if (!program) return 0;
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    // A failed compile fails the link too, so the link log is used only when no shader reported an
    // error. Logs are read before the delete, which frees the attached shaders as well.
    if (!ReportCompileErrors(name, program)) Log::Error("shader {0} does not link: {1}", name, InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine
