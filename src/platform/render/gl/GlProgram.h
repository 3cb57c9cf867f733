#pragma once
// A linked GLSL program built from ES 3.0 shader bodies; the version line
// (#version 330 core on desktop, #version 300 es on ES) is prepended here so the
// same sources serve both contexts.
#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; logs and returns false on failure.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool es,
               const char* defines = "");
    void Use() const { glUseProgram(_program); }
    GLuint id() const { return _program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

} // namespace engine
