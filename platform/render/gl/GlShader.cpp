/*
 * Turns a vertex and a fragment source into one linked GL program and sets its uniforms by name.
 * The stages are compiled one after the other and then linked; a failure at any of these points
 * deletes the GL objects made so far and leaves the driver's log in the caller's error string. The
 * setters find their target through a per-program location cache, but glUniform writes to
 * whichever program is current, so use() has to come first. A GL context must be current for all
 * of it, destruction included.
 */
#include "platform/render/gl/GlShader.h"

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log, so at least
    // one zeroed char is kept and text.data() still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

GLuint compileStage(GLenum stage, const char* source, const std::string& name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                ") does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlShader> GlShader::compile(const std::string& name, const char* vertexSource,
                                            const char* fragmentSource, std::string& error) {
    const GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return nullptr;
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program still has both shaders attached, so these calls only mark them for deletion; GL
    // frees them once the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader '" + name + "' does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return nullptr;
    }
    std::unique_ptr<GlShader> shader(new GlShader());
    shader->name_ = name;
    shader->program_ = program;
    return shader;
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

void GlShader::use() const { glUseProgram(program_); }

int GlShader::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, uniform);
    // A uniform the linked program does not use gives -1, and that is cached as well. glUniform
    // calls ignore location -1, so callers may set a uniform that a shader variant has dropped.
    locations_.emplace(uniform, loc);
    return loc;
}

void GlShader::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void GlShader::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void GlShader::set(const char* uniform, float x, float y) { glUniform2f(location(uniform), x, y); }
void GlShader::set(const char* uniform, const Vector3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
void GlShader::set(const char* uniform, const Color& c) { glUniform3f(location(uniform), c.r, c.g, c.b); }
void GlShader::setRgba(const char* uniform, const Color& c) { glUniform4f(location(uniform), c.r, c.g, c.b, c.a); }
void GlShader::set(const char* uniform, const Matrix4x4& m) {
    // GL_FALSE means no transpose: the sixteen floats must already lie column after column.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, m.data());
}

} // namespace engine
