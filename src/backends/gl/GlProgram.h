#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace br {

/// A linked GPU program made from a vertex and a fragment shader written in GLSL ES 3.00,
/// with its uniform locations looked up once.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (with the compiler's message in `error`) when either fails.
    bool build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void use() const;
    /// Location of a uniform, -1 when the program has none of that name.
    int uniform(const char* name);
    unsigned id() const { return m_program; }
    /// Forgets the program without deleting it (its GL context is gone); build() makes it again.
    void abandon() {
        m_program = 0;
        m_uniforms.clear();
    }

  private:
    unsigned m_program = 0;
    std::unordered_map<std::string, int> m_uniforms;
};

}  // namespace br
