/*
 * Turns mesh and material pointers into JSON descriptions and back by way of MeshLibrary and
 * MaterialLibrary. Reading reports through the returned string, and the output changes only for a
 * JSON null or a successful build.
 */
#include "platform/render/RenderFieldCodecs.h"

#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"

namespace engine {

std::string FieldCodec<std::shared_ptr<Mesh>>::kind() {
    return "a mesh: a shape name (" + MeshLibrary::shapes() + ") or {\"shape\": name, ...settings}";
}

nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& mesh) {
    return MeshLibrary::describe(mesh);
}

std::string FieldCodec<std::shared_ptr<Mesh>>::read(const nlohmann::json& j, std::shared_ptr<Mesh>& out) {
    if (j.is_null()) {
        out = nullptr;
        return {};
    }
    std::string error;
    // When nothing is built, out keeps its earlier mesh and the caller gets the library's error
    // text.
    if (auto mesh = MeshLibrary::build(j, error)) out = std::move(mesh);
    return error;
}

std::vector<std::shared_ptr<Mesh>> FieldCodec<std::shared_ptr<Mesh>>::variants(const std::shared_ptr<Mesh>& mesh) {
    std::string error;
    // Compares descriptions, not pointers, so a separately built box still counts as a box and
    // yields a sphere; other meshes yield a box.
    const char* shape = MeshLibrary::describe(mesh) == MeshLibrary::describe(MeshLibrary::build("box", error)) ? "sphere" : "box";
    return {MeshLibrary::build(shape, error)};
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& material) {
    return MaterialLibrary::describe(material);
}

std::string FieldCodec<std::shared_ptr<Material>>::read(const nlohmann::json& j, std::shared_ptr<Material>& out) {
    if (j.is_null()) {
        out = nullptr;
        return {};
    }
    std::string error;
    if (auto material = MaterialLibrary::build(j, error)) out = std::move(material);
    return error;
}

std::vector<std::shared_ptr<Material>> FieldCodec<std::shared_ptr<Material>>::variants(
    const std::shared_ptr<Material>& material) {
    std::string error;
    // A null material counts as not red and so yields the red one; a red material yields green, so
    // the variant's colour differs from the input's.
    const bool red = material && material->color == Color::red();
    return {MaterialLibrary::build(red ? "#00FF00" : "#FF0000", error)};
}

} // namespace engine
