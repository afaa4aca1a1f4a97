/*
 * Builds a GL program from two shader sources and remembers where its uniforms are. build() has to
 * succeed before use() or uniform() can serve, since both work on m_program. Failures come back as
 * text naming the stage: vertex, fragment or link.
 */
#include "backends/gl/GlProgram.h"

#include "backends/gl/GlApi.h"

#include <vector>

namespace br {

namespace {

// Returns 0 on failure, with `error` filled; otherwise the caller owns the shader. The length is
// passed because a string_view need not end in a zero.
GLuint compile(GLenum type, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // At least one zeroed byte, so an empty log still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(std::max(logLength, 1)));
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

bool GlProgram::build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    // GL keeps attached shaders alive until the program goes, so they can be released here whether
    // or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    return true;
}

void GlProgram::use() const {
    glUseProgram(m_program);
}

// A -1 is cached too, so an absent name costs one driver query.
int GlProgram::uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    const int loc = glGetUniformLocation(m_program, name);
    m_uniforms.emplace(name, loc);
    return loc;
}

}  // namespace br
