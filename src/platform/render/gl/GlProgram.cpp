/*
 * Builds a GL program from two shader bodies under a shared header, logging the driver's message
 * when a stage fails. A failed Build leaves no shader objects behind.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

GLuint Compile(const char* name, GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so the log reads as an empty string when the driver has no
        // message.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error(Log::Str("GL shader ", name, (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"),
                            " failed: ", log.data()));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool es,
                      const char* defines) {
    // GLSL wants the version line before everything else, so the defines follow it and precede the
    // body.
    std::string header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    header += defines;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, header + vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
    // Tested only after both stages were compiled, so errors in both are logged together.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(_program, len, nullptr, log.data());
        Log::Error(Log::Str("GL program ", name, " failed to link: ", log.data()));
        glDeleteProgram(_program);
        // An id of 0 is how GlRenderer recognises a program that cannot be used.
        _program = 0;
        return false;
    }
    return true;
}

} // namespace engine
