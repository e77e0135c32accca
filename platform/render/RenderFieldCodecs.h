/*
 * Supplies compile-time tables and codec specializations that tie render types to their text in
 * data. Enums get name and value pairs, plain structs get tuples of key and member pointer, and
 * shared meshes and materials get functions that go through the libraries. The tables build on
 * each other: a struct entry whose type is an enum, such as a sky's kind, relies on that enum's
 * own table. A specialization has to be declared before the first use that would instantiate its
 * template, so code using these types with the codecs needs this header included first.
 */
#pragma once
// How the render value types are written in template files (see FieldCodec):
// enums by name, materials as their settings, and the mesh and material of a
// renderer by description (MeshLibrary, MaterialLibrary).
#include "platform/core/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <memory>
#include <utility>

namespace engine {

// RenderSystem clears with the sky only for CameraClear::Sky.
template <> struct EnumNames<CameraClear> {
    static constexpr std::pair<const char*, CameraClear> values[] = {{"Sky", CameraClear::Sky},
                                                                     {"SolidColor", CameraClear::SolidColor}};
};
// Serves both Material::blend and ParticleSettings::blend, so a changed name here affects the data
// of both.
template <> struct EnumNames<BlendMode> {
    static constexpr std::pair<const char*, BlendMode> values[] = {
        {"Opaque", BlendMode::Opaque}, {"Transparent", BlendMode::Transparent}, {"Additive", BlendMode::Additive}};
};

/// A material's settings in data; its texture is set from code.
template <> struct StructMembers<Material> {
    // A tuple rather than an array, because the member pointers have different types. The texture
    // has no entry, so a material described through this table carries none.
    static constexpr auto members = std::make_tuple(
        member("name", &Material::name), member("color", &Material::color), member("textureScale", &Material::textureScale),
        member("emission", &Material::emission), member("blend", &Material::blend),
        member("doubleSided", &Material::doubleSided), member("unlit", &Material::unlit),
        member("castShadows", &Material::castShadows), member("receiveFog", &Material::receiveFog),
        member("specular", &Material::specular));
};

/// A renderer's mesh: a MeshLibrary description.
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    // Defined in the source file because the text includes MeshLibrary's list of shapes, which
    // keeps the library header out of this one.
    static std::string kind();
    static nlohmann::json write(const std::shared_ptr<Mesh>& mesh);
    // Returns an empty string on success, otherwise the error. JSON null is valid and sets a null
    // mesh.
    static std::string read(const nlohmann::json& j, std::shared_ptr<Mesh>& out);
    // Returns one mesh, chosen so that its description differs from that of the given mesh.
    static std::vector<std::shared_ptr<Mesh>> variants(const std::shared_ptr<Mesh>& mesh);
};

/// A renderer's shared material: a MaterialLibrary description.
template <> struct FieldCodec<std::shared_ptr<Material>> {
    // Fixed text, so it can stay inline, unlike the mesh version that asks its library for the
    // shape names.
    static std::string kind() { return "a look's name, a colour \"#RRGGBB\" or an object of material settings"; }
    static nlohmann::json write(const std::shared_ptr<Material>& material);
    // Follows the mesh codec's contract: null clears the pointer, a failed build leaves it alone,
    // and the returned text is empty on success.
    static std::string read(const nlohmann::json& j, std::shared_ptr<Material>& out);
    // Returns one material, green if the given one is exactly Color::red() and red otherwise, null
    // included.
    static std::vector<std::shared_ptr<Material>> variants(const std::shared_ptr<Material>& material);
};

// Covers all four SkyKind values; a kind added to the enum needs a pair here to have a name in
// data.
template <> struct EnumNames<SkyKind> {
    static constexpr std::pair<const char*, SkyKind> values[] = {{"SolidColor", SkyKind::SolidColor},
                                                                 {"Gradient", SkyKind::Gradient},
                                                                 {"Sunny", SkyKind::Sunny},
                                                                 {"Night", SkyKind::Night}};
};
// The strings are the spelling used in data and stand apart from the enumerators, so renaming an
// enumerator in code leaves existing data readable.
template <> struct EnumNames<WaterLook> {
    static constexpr std::pair<const char*, WaterLook> values[] = {{"Detailed", WaterLook::Detailed},
                                                                   {"Simple", WaterLook::Simple}};
};
// Static constexpr members are implicitly inline, so these tables can be defined in a header that
// several source files include.
template <> struct EnumNames<TrailAlignment> {
    static constexpr std::pair<const char*, TrailAlignment> values[] = {{"View", TrailAlignment::View},
                                                                        {"Ground", TrailAlignment::Ground}};
};
// Names the values of ParticleSettings::shape, the region particles start from, as opposed to
// their look.
template <> struct EnumNames<EmitShape> {
    static constexpr std::pair<const char*, EmitShape> values[] = {
        {"Point", EmitShape::Point}, {"Sphere", EmitShape::Sphere}, {"Cone", EmitShape::Cone}};
};
// Names the values of ParticleSettings::look, the sprite drawn for a particle.
template <> struct EnumNames<ParticleShape> {
    static constexpr std::pair<const char*, ParticleShape> values[] = {{"SoftDot", ParticleShape::SoftDot},
                                                                       {"Square", ParticleShape::Square}};
};

/// A sky in data: its kind, three colours and the sun's size.
template <> struct StructMembers<SkySettings> {
    // Lists every field of SkySettings. The kind goes through the SkyKind names above.
    static constexpr auto members = std::make_tuple(
        member("kind", &SkySettings::kind), member("top", &SkySettings::top), member("horizon", &SkySettings::horizon),
        member("bottom", &SkySettings::bottom), member("sunSize", &SkySettings::sunSize));
};

/// A particle system's settings in data.
template <> struct StructMembers<ParticleSettings> {
    // Lists every field of ParticleSettings, so a field added to the struct needs an entry here as
    // well or it stays out of the data. Both shape and look are enums, each with its own name
    // table above, and colors is a whole list rather than a single value.
    static constexpr auto members = std::make_tuple(
        member("duration", &ParticleSettings::duration), member("looping", &ParticleSettings::looping),
        member("playOnAwake", &ParticleSettings::playOnAwake), member("rate", &ParticleSettings::rate),
        member("burst", &ParticleSettings::burst), member("maxParticles", &ParticleSettings::maxParticles),
        member("lifetimeMin", &ParticleSettings::lifetimeMin), member("lifetimeMax", &ParticleSettings::lifetimeMax),
        member("speedMin", &ParticleSettings::speedMin), member("speedMax", &ParticleSettings::speedMax),
        member("sizeMin", &ParticleSettings::sizeMin), member("sizeMax", &ParticleSettings::sizeMax),
        member("endSize", &ParticleSettings::endSize), member("spinMin", &ParticleSettings::spinMin),
        member("spinMax", &ParticleSettings::spinMax), member("colors", &ParticleSettings::colors),
        member("endAlpha", &ParticleSettings::endAlpha), member("gravity", &ParticleSettings::gravity),
        member("drag", &ParticleSettings::drag), member("shape", &ParticleSettings::shape),
        member("shapeRadius", &ParticleSettings::shapeRadius), member("coneAngle", &ParticleSettings::coneAngle),
        member("blend", &ParticleSettings::blend), member("look", &ParticleSettings::look));
};

} // namespace engine
