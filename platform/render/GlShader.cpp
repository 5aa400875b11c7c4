/*
 * Compiles two shader stages, links them into the program the object owns, and looks up uniforms
 * by name. Failures come back as text, prefixed with the shader's name and the stage that failed.
 */
#include "platform/render/GlShader.h"

#include <vector>

namespace engine {

namespace {
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const char* name, const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    // The comma operator stores the prefixed message first, then returns false.
    if (!v) return error = std::string(name) + ": " + error, false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return error = std::string(name) + ": " + error, false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string(name) + ": link: " + log;
        // The failed program stays in program_, and the destructor deletes it.
        return false;
    }
    return true;
}

GLint GlShader::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, uniform);
    // A name the program lacks is cached too, as -1, which glUniform calls silently ignore.
    locations_.emplace(uniform, loc);
    return loc;
}

} // namespace engine
