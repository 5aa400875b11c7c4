/*
 * Owns one GL program and sets its uniforms by name. Call build() first, then use() before set(),
 * because glUniform calls write to whichever program is current.
 */
#pragma once
// A linked GLSL program with cached uniform locations.

#include "platform/core/Math.h"

#include <epoxy/gl.h>
#include <string>
#include <unordered_map>

namespace engine {

class GlShader {
public:
    GlShader() = default;
    // Copies would share one program id and delete it twice.
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; false with the driver's log in `error`.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void use() const { glUseProgram(program_); }
    GLint location(const char* uniform);

    void set(const char* u, int v) { glUniform1i(location(u), v); }
    void set(const char* u, float v) { glUniform1f(location(u), v); }
    void set(const char* u, Vec2 v) { glUniform2f(location(u), v.x, v.y); }
    void set(const char* u, Vec3 v) { glUniform3f(location(u), v.x, v.y, v.z); }
    void set(const char* u, Color c) { glUniform4f(location(u), c.r, c.g, c.b, c.a); }
    void set(const char* u, const Mat4& m) {
        // GL_FALSE means the values are handed over as already column-major.
        glUniformMatrix4fv(location(u), 1, GL_FALSE, m.m.data());
    }

private:
    // Zero until build() creates the program, so an unbuilt shader deletes nothing.
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace engine
