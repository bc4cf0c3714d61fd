/*
 * Compiles two shaders and links them into a program that the caller then owns. On failure it
 * releases what it made and returns 0. A GL context must be current.
 */
#include "engine/render/gles/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so the buffer is never empty when the driver reports no log.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text;
}

GLuint Compile(const char* name, GLenum kind, const char* defines, const char* source) {
    const GLuint shader = glCreateShader(kind);
    // The driver joins the parts as they are, so `defines` needs its own line ends. The null
    // lengths mean that each part is zero-terminated.
    const char* parts[] = {"#version 300 es\n", defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error("shader {0} ({1}) does not compile: {2}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, const char* defines) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
    // Checked after both compiles, so errors in both shaders are logged in one go. glDeleteShader
    // ignores 0.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("shader {0} does not link: {1}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine
