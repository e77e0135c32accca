#pragma once
// One linked GLSL program. Uniform locations are looked up once and cached.
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

struct Matrix4x4;
struct Vector3;
struct Color;

class GlShader {
public:
    /// Compiles and links; nullptr and `error` naming the shader and the driver's message on failure.
    static std::unique_ptr<GlShader> compile(const std::string& name, const char* vertexSource,
                                             const char* fragmentSource, std::string& error);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Makes this the current program.
    void use() const;
    const std::string& name() const { return name_; }

    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, float x, float y);
    void set(const char* uniform, const Vector3& v);
    void set(const char* uniform, const Color& c);  // rgb only
    void setRgba(const char* uniform, const Color& c);
    void set(const char* uniform, const Matrix4x4& m);

private:
    GlShader() = default;
    int location(const char* uniform);

    std::string name_;
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace engine
