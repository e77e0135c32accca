#pragma once
// How a surface looks. Shared between renderers until one asks for its own
// copy (MeshRenderer::material()), as a fading skid mark does.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class BlendMode {
    Opaque,       // depth-written, drawn first, batched
    Transparent,  // alpha-blended, drawn far to near after the opaque pass (see-through tubes, decals)
    Additive,     // light-adding glow (sparks, fireworks)
};

struct Material {
    std::string name;
    Color color = Color::white();           // multiplied with the texture; alpha used when not Opaque
    std::shared_ptr<Texture> texture;       // none: plain colour
    Vector2 textureScale = Vector2::one();  // repeats across the surface
    Color emission = Color::black();        // added after lighting, ignores shadow and light
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;               // tubes seen from inside
    bool unlit = false;                     // colour as is: decals, UI-like signs
    bool castShadows = true;
    bool receiveFog = true;
    float specular = 0.2f;                  // 0..1 strength of the sun's highlight

    /// A shared material of one colour.
    static std::shared_ptr<Material> create(std::string name, const Color& color);
    /// Same as create(), transparent, for see-through parts.
    static std::shared_ptr<Material> transparent(std::string name, const Color& color);
};

} // namespace engine
