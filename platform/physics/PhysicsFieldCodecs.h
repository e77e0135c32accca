/*
 * Gives the field codecs what they need to turn physics settings into JSON and back. Enum tables
 * pair a spelling with an enumerator, struct tables pair a key with a pointer to the member it
 * fills, and collision meshes have a codec of their own that goes through CollisionMeshes. The
 * spellings and keys are part of the template format, so renaming one here stops existing
 * templates from matching it.
 */
#pragma once
// How the physics value types are written in template files (see FieldCodec).
#include "platform/core/FieldCodec.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CollisionMeshes.h"
#include "platform/physics/PhysicsTypes.h"

#include <utility>

namespace engine {

template <> struct EnumNames<RigidbodyInterpolation> {
    // Names are tied to enumerators rather than to numbers, so reordering the enum does not change
    // what a template means.
    static constexpr std::pair<const char*, RigidbodyInterpolation> values[] = {
        {"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}};
};
template <> struct EnumNames<CollisionDetectionMode> {
    static constexpr std::pair<const char*, CollisionDetectionMode> values[] = {
        {"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}};
};
template <> struct EnumNames<PhysicMaterialCombine> {
    static constexpr std::pair<const char*, PhysicMaterialCombine> values[] = {
        {"Average", PhysicMaterialCombine::Average},
        {"Minimum", PhysicMaterialCombine::Minimum},
        {"Multiply", PhysicMaterialCombine::Multiply},
        {"Maximum", PhysicMaterialCombine::Maximum}};
};
template <> struct EnumNames<CapsuleCollider::Direction> {
    static constexpr std::pair<const char*, CapsuleCollider::Direction> values[] = {
        {"X", CapsuleCollider::Direction::X}, {"Y", CapsuleCollider::Direction::Y}, {"Z", CapsuleCollider::Direction::Z}};
};

template <> struct StructMembers<PhysicMaterial> {
    // A field added to the struct takes part in templates once it is listed here as well; the key
    // is free to differ from the member's name.
    static constexpr auto members = std::make_tuple(
        member("dynamicFriction", &PhysicMaterial::dynamicFriction), member("staticFriction", &PhysicMaterial::staticFriction),
        member("bounciness", &PhysicMaterial::bounciness), member("frictionCombine", &PhysicMaterial::frictionCombine),
        member("bounceCombine", &PhysicMaterial::bounceCombine));
};
template <> struct StructMembers<JointSpring> {
    static constexpr auto members = std::make_tuple(member("spring", &JointSpring::spring), member("damper", &JointSpring::damper),
                                                    member("targetPosition", &JointSpring::targetPosition));
};
template <> struct StructMembers<JointLimits> {
    static constexpr auto members = std::make_tuple(member("min", &JointLimits::min), member("max", &JointLimits::max));
};
template <> struct StructMembers<WheelFrictionCurve> {
    static constexpr auto members = std::make_tuple(
        member("extremumSlip", &WheelFrictionCurve::extremumSlip), member("extremumValue", &WheelFrictionCurve::extremumValue),
        member("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip),
        member("asymptoteValue", &WheelFrictionCurve::asymptoteValue), member("stiffness", &WheelFrictionCurve::stiffness));
};

/// A mesh collider's triangles: a mesh description, built by the installed CollisionMeshes source.
template <> struct FieldCodec<std::shared_ptr<const CollisionMesh>> {
    static std::string kind() { return "a mesh description, as a renderer's mesh, or null"; }
    static nlohmann::json write(const std::shared_ptr<const CollisionMesh>& mesh) { return CollisionMeshes::describe(mesh); }
    // Returns an error text, empty on success. JSON null is a valid value and clears the mesh.
    static std::string read(const nlohmann::json& j, std::shared_ptr<const CollisionMesh>& out) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        std::string error;
        // `out` is replaced only when a mesh was built, so a bad description leaves the previous
        // mesh in place and hands back the reason.
        if (auto mesh = CollisionMeshes::build(j, error)) out = std::move(mesh);
        return error;
    }
    // Offers a value that differs from `mesh`: a box, or a sphere when `mesh` is that very box.
    // The comparison is between pointers, not triangles.
    static std::vector<std::shared_ptr<const CollisionMesh>> variants(const std::shared_ptr<const CollisionMesh>& mesh) {
        std::string error;
        auto box = CollisionMeshes::build("box", error);
        auto other = mesh == box ? CollisionMeshes::build("sphere", error) : box;
        // If the mesh could not be built, the list is empty rather than holding a null entry.
        return other ? std::vector{other} : std::vector<std::shared_ptr<const CollisionMesh>>{};
    }
};

} // namespace engine
