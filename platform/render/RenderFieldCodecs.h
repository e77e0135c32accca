#pragma once
// How the render value types are written in template files (see FieldCodec):
// enums by name, materials as their settings, and the mesh and material of a
// renderer by description (MeshLibrary, MaterialLibrary).
#include "platform/core/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <utility>

namespace engine {

template <> struct EnumNames<CameraClear> {
    static constexpr std::pair<const char*, CameraClear> values[] = {{"Sky", CameraClear::Sky},
                                                                     {"SolidColor", CameraClear::SolidColor}};
};
template <> struct EnumNames<BlendMode> {
    static constexpr std::pair<const char*, BlendMode> values[] = {
        {"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}};
};

/// A material's settings in data; its texture is set from code.
template <> struct StructMembers<Material> {
    static constexpr auto members = std::make_tuple(
        member("name", &Material::name), member("color", &Material::color), member("textureScale", &Material::textureScale),
        member("emission", &Material::emission), member("blend", &Material::blend),
        member("doubleSided", &Material::doubleSided), member("unlit", &Material::unlit),
        member("castShadows", &Material::castShadows), member("receiveFog", &Material::receiveFog),
        member("specular", &Material::specular));
};

/// A renderer's mesh: a MeshLibrary description.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static std::string kind();
    static nlohmann::json write(const std::shared_ptr<Mesh>& mesh);
    static std::string read(const nlohmann::json& j, std::shared_ptr<Mesh>& out);
    static std::vector<std::shared_ptr<Mesh>> variants(const std::shared_ptr<Mesh>& mesh);
};

/// A renderer's shared material: a MaterialLibrary description.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    static std::string kind() { return "a look's name, a colour \"#RRGGBB\" or an object of material settings"; }
    static nlohmann::json write(const std::shared_ptr<Material>& material);
    static std::string read(const nlohmann::json& j, std::shared_ptr<Material>& out);
    static std::vector<std::shared_ptr<Material>> variants(const std::shared_ptr<Material>& material);
};

} // namespace engine
